// The program's command line: one flag, "autorun" (any case, after '/' or
// '-'), which disables File > Exit. Every other parameter is ignored: in
// particular a file name never replaces the meet's own data file.
#pragma once

#include <vector>

#include "foundation/StringEx.h"

class CTarsionCommandLineInfo {
public:
    virtual ~CTarsionCommandLineInfo() = default;
    // One parameter: param without its '/' or '-' when flag is set.
    virtual void ParseParam(const CString& param, bool flag, bool last);
    // Every argument after the program name.
    void ParseArguments(const std::vector<CString>& args);

    bool m_bAutorun = false;
    std::vector<CString> m_ignored;  // parameters that were not taken
};

// The arguments of main as program text (UTF-8 decoded), without argv[0].
std::vector<CString> ArgumentsOf(int argc, char** argv);
// The arguments joined by blanks (what a second start hands over).
CString JoinArguments(const std::vector<CString>& args);
