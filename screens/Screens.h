// The competition screens. Each screen provides its opener (shell/Openers.h)
// when this library loads, from its own source file:
//
//   const bool provided = KOpeners::Provide(KWindow::Standings, [](KOpenRequest& r) {
//       CStandingsDlg dlg;
//       dlg.m_pDoc = r.doc;
//       ...
//       const int result = dlg.DoModal();
//       r.mode = dlg.m_nMode;
//       return result;
//   });
//
// so that no file lists the screens. The application calls LinkScreens()
// at start-up, which keeps the library (and so every opener) in the
// program.
#pragma once

// The number of windows that have an opener once the screens are loaded.
int LinkScreens();
