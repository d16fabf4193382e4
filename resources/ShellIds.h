// Ids of the shell's shared small windows, their controls and pictures.
#pragma once

#include "resources/Pictures.h"

enum ShellResourceId : int {
    IDR_MAINFRAME = 127,  // the main window's menu, toolbar and accelerators

    IDD_MESSAGE_BOX = 251,
    IDC_MESSAGE_TEXT = 1405,
    IDC_MESSAGE_ICON_WARNING = 1406,
    IDC_MESSAGE_ICON_QUESTION = 1407,
    IDC_MESSAGE_ICON_INFORMATION = 1408,
    IDI_QUESTION = PIC_QUESTION,
    IDI_WARNING = PIC_WARNING,
    IDI_INFORMATION = PIC_INFORMATION,

    IDD_WAIT = 2265,
    IDC_WAIT_PICTURE = 1453,
    IDB_WAIT = PIC_WAIT,

    IDD_ABOUTBOX = 2100,
    IDC_ABOUT_PLUGINS = 1173,
    IDC_ABOUT_VERSION = 1031,
    IDC_ABOUT_RELEASE = 1000,
    IDC_ABOUT_PLUGINS_LABEL = 1005,

    IDB_SPLASH = PIC_SPLASH,  // the splash picture when no file is given

    // The folder browser of our own.
    IDD_FOLDER_BROWSER = 2901,
    IDC_BROWSE_PROMPT = 2902,
    IDC_BROWSE_TREE = 2903,
    IDC_BROWSE_STATUS = 2904,
    IDC_BROWSE_EDIT = 2905,
};
