// Message numbers, styles, command and control identifiers of the layer. On
// Windows they are the system's own; elsewhere the layer defines them with
// the same values, which the resource script uses too.
#pragma once

#include "types.h"

#ifdef _WIN32

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#else

// Messages
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_COMMAND = 0x0111;

// List-box messages and results
inline constexpr UINT LB_ADDSTRING = 0x0180;
inline constexpr UINT LB_GETTEXT = 0x0189;
inline constexpr UINT LB_GETTEXTLEN = 0x018A;
inline constexpr UINT LB_GETCOUNT = 0x018B;
inline constexpr UINT LB_SETCURSEL = 0x0186;
inline constexpr UINT LB_GETCURSEL = 0x0188;
inline constexpr UINT LB_FINDSTRINGEXACT = 0x01A2;
inline constexpr LRESULT LB_ERR = -1;

// The names a resource script may use without defining them, as afxres.h
// and windows.h give them to windres, with their values: each stands once
// here, as a constant of the layer and in the resource parser's table.
#define ORVANTA_RESOURCE_SCRIPT_NAMES(NAME) \
    NAME(DWORD, WS_OVERLAPPED, 0x00000000) \
    NAME(DWORD, WS_POPUP, 0x80000000) \
    NAME(DWORD, WS_CHILD, 0x40000000) \
    NAME(DWORD, WS_MINIMIZE, 0x20000000) \
    NAME(DWORD, WS_VISIBLE, 0x10000000) \
    NAME(DWORD, WS_DISABLED, 0x08000000) \
    NAME(DWORD, WS_MAXIMIZE, 0x01000000) \
    NAME(DWORD, WS_CAPTION, 0x00C00000) \
    NAME(DWORD, WS_BORDER, 0x00800000) \
    NAME(DWORD, WS_DLGFRAME, 0x00400000) \
    NAME(DWORD, WS_VSCROLL, 0x00200000) \
    NAME(DWORD, WS_HSCROLL, 0x00100000) \
    NAME(DWORD, WS_SYSMENU, 0x00080000) \
    NAME(DWORD, WS_THICKFRAME, 0x00040000) \
    NAME(DWORD, WS_GROUP, 0x00020000) \
    NAME(DWORD, WS_TABSTOP, 0x00010000) \
    NAME(DWORD, WS_MINIMIZEBOX, 0x00020000) \
    NAME(DWORD, WS_MAXIMIZEBOX, 0x00010000) \
    NAME(DWORD, WS_OVERLAPPEDWINDOW,                                                                  \
         WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX) \
    NAME(DWORD, WS_EX_CLIENTEDGE, 0x00000200) \
    NAME(DWORD, DS_SETFONT, 0x0040) \
    NAME(DWORD, DS_MODALFRAME, 0x0080) \
    NAME(DWORD, DS_CENTER, 0x0800) \
    NAME(DWORD, BS_PUSHBUTTON, 0x0000) \
    NAME(DWORD, BS_DEFPUSHBUTTON, 0x0001) \
    NAME(DWORD, SS_LEFT, 0x0000) \
    NAME(DWORD, ES_LEFT, 0x0000) \
    NAME(DWORD, ES_AUTOHSCROLL, 0x0080) \
    NAME(DWORD, LBS_NOTIFY, 0x0001) \
    NAME(DWORD, LBS_SORT, 0x0002) \
    NAME(DWORD, LBS_NOINTEGRALHEIGHT, 0x0100) \
    NAME(int, IDOK, 1) \
    NAME(int, IDCANCEL, 2) \
    NAME(int, IDC_STATIC, -1) \
    NAME(int, LANG_NEUTRAL, 0x00) \
    NAME(int, LANG_ENGLISH, 0x09) \
    NAME(int, LANG_GERMAN, 0x07) \
    NAME(int, SUBLANG_NEUTRAL, 0x00) \
    NAME(int, SUBLANG_DEFAULT, 0x01) \
    NAME(int, SUBLANG_ENGLISH_US, 0x01) \
    NAME(int, SUBLANG_GERMAN, 0x01)

#define ORVANTA_DEFINE_CONSTANT(type, name, value) inline constexpr type name = value;
ORVANTA_RESOURCE_SCRIPT_NAMES(ORVANTA_DEFINE_CONSTANT)
#undef ORVANTA_DEFINE_CONSTANT

// Dialog results
inline constexpr int IDABORT = 3;

// Message-box types
inline constexpr UINT MB_OK = 0x0000;
inline constexpr UINT MB_OKCANCEL = 0x0001;

// Show commands
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_SHOW = 5;

// Window-class styles
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;

// Text drawing
inline constexpr UINT DT_WORDBREAK = 0x00000010;
inline constexpr UINT DT_SINGLELINE = 0x00000020;
inline constexpr UINT DT_NOPREFIX = 0x00000800;
inline constexpr UINT DT_PATH_ELLIPSIS = 0x00004000;

// System metrics
inline constexpr int SM_CXSCREEN = 0;
inline constexpr int SM_CYSCREEN = 1;

// Standard cursors
inline const LPCTSTR IDC_ARROW = MAKEINTRESOURCE(32512);

// Open-file dialog flags
inline constexpr DWORD OFN_HIDEREADONLY = 0x00000004;

#endif
