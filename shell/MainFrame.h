// The program's main window: the menu bar and the main toolbar around the
// event tree, the program's own title, and its place on the screen kept
// between runs ("WindowPlacement" in the per-user settings).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "model/FlightRef.h"
#include "platform/Dialog.h"
#include "resources/EventTreeIds.h"
#include "resources/ShellIds.h"
#include "shell/TarsionView.h"


// The saved placement: the 44 bytes of the value, little-endian: length,
// flags, show state, minimised position, maximised position, and the
// normal rectangle (left, top, right, bottom; the window's position and
// its client size).
// The show states of a placement.
constexpr uint32_t ShowNormal = 1;
constexpr uint32_t ShowMaximized = 3;

struct KWindowPlacement {
    static constexpr uint32_t Size = 44;
    uint32_t length = Size;
    uint32_t flags = 0;
    uint32_t showCmd = 1;  // ShowNormal or ShowMaximized
    KPoint minPosition{-1, -1};
    KPoint maxPosition{-1, -1};
    KRect normal;

    std::vector<uint8_t> ToBytes() const;
    // False unless bytes holds exactly 44 bytes with a usable rectangle.
    bool FromBytes(const std::vector<uint8_t>& bytes);
};

// Moves a placement that lies off every work area (or shows less than a
// small corner of itself) onto the first one, shrinking it to fit; true
// when it changed it.
bool CorrectPlacement(KWindowPlacement& placement, const std::vector<KRect>& workAreas);

// The work areas of the screens, as the window layer reports them; without
// a provider, the top-left 640 x 480 of the first screen, which every
// screen shows.
using KScreenAreasProvider = std::function<std::vector<KRect>()>;
void SetScreenAreasProvider(KScreenAreasProvider provider);
std::vector<KRect> GetScreenAreas();

class CMainFrame : public CDialog {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Makes the window (hidden): the menu, the toolbar, the saved placement
    // (once per run, while hidden) and the menu titles of the language.
    // False when the window or its toolbar cannot be made.
    bool LoadFrame();
    // Shows the window and keeps it shown (after start-up sets the title).
    void ShowFrame();
    // The view below the toolbar (the event tree): a window of a KDS_CHILD
    // template, made inside the frame, that follows the frame's size and gets
    // the frame's menu, toolbar and accelerator commands first. False when
    // it cannot be made (the frame must be made first).
    bool SetView(std::unique_ptr<CDialog> view);

    bool OnInitDialog() override;
    // The close box: saves the placement, then ends the program.
    void OnClose() override;
    bool OnCommand(int id, int code, KCommandSource source) override;
    // Enter and Escape (typed in the view, say) do not end the main window.
    void OnOK() override {}
    void OnCancel() override {}
    void OnUpdateCommand(CCmdUI& ui) override;
    void OnTimer(int timerId) override;

    // Opens the athlete list of a flight of the meet (what selecting a
    // flight of the event tree does); the list's result, SeamNotAvailable
    // while no list is provided.
    int OpenAthleteList(const KFlightRef& flight);
    // The meet changed: the views show it again.
    void UpdateViews();
    // The event tree that fills the window (null while another view is set).
    CTarsionView* GetTreeView();

    // Writes the window's placement as "WindowPlacement".
    bool SavePlacement();
    // Applies the saved placement when there is one; false when none was applied.
    bool RestorePlacement();
    KWindowPlacement GetPlacement() const;

    // Called once the window is gone (the application ends its main loop).
    std::function<void()> m_onClosed;
    // Called by the instance timer so later starts are answered.
    std::function<void()> m_onServiceTimer;

    static constexpr int InstanceTimerId = 0x7A01;
    static constexpr int InstanceTimerMs = 250;

private:
    void SetMenuTitles();
    std::unique_ptr<CDialog> m_view;
};

// Registers the main window's own window table unless the resources
// already hold it (its menu, toolbar and accelerators are in the resources).
void RegisterMainFrameTemplates();
