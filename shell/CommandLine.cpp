#include "shell/CommandLine.h"

void CTarsionCommandLineInfo::ParseParam(const CString& param, bool flag, bool) {
    if (flag && EqualsNoCase(param, u"autorun")) {
        m_bAutorun = true;
        return;
    }
    // A file name is not opened as the meet: the meet is always
    // "Tarsion.dat", and the meet saved at exit would otherwise replace it.
    m_ignored.push_back(flag ? CString(u"-") + param : param);
}

void CTarsionCommandLineInfo::ParseArguments(const std::vector<CString>& args) {
    for (size_t i = 0; i < args.size(); ++i) {
        const CString& a = args[i];
        const bool flag = !a.empty() && (a[0] == u'-' || a[0] == u'/');
        ParseParam(flag ? a.substr(1) : a, flag, i + 1 == args.size());
    }
}

std::vector<CString> ArgumentsOf(int argc, char** argv) {
    std::vector<CString> args;
    for (int i = 1; i < argc && argv && argv[i]; ++i) args.push_back(FromUtf8(argv[i]));
    return args;
}

CString JoinArguments(const std::vector<CString>& args) {
    CString out;
    for (const CString& a : args) {
        if (!out.empty()) out += u' ';
        out += a;
    }
    return out;
}
