#pragma once

#include "platform/os/WindowTypes.h"

// Message numbers and their parameter layouts.

constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
// A typed character: wParam is its Unicode code point.
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_USER = 0x0400;

// Key-state flags in the wParam of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;

// One notch of a wheel; high-resolution wheels send fractions of it.
constexpr int WHEEL_DELTA = 120;

// WM_SYSCOMMAND wParam: the menu key.
constexpr WPARAM SC_KEYMENU = 0xF100;

// WM_SIZE wParam.
constexpr WPARAM SIZE_RESTORED = 0;

// WM_SETCURSOR: the low word of lParam is the hit-test code.
constexpr int HTCLIENT = 1;

// Key messages: bits of lParam.
constexpr LPARAM KF_ALTDOWN_BIT = LPARAM(1) << 29;
constexpr LPARAM KF_REPEAT_BIT = LPARAM(1) << 30;
constexpr LPARAM KF_UP_BIT = LPARAM(1) << 31;

inline int LowWord(uintptr_t value)
{
    return int(value & 0xFFFF);
}
inline int HighWord(uintptr_t value)
{
    return int((value >> 16) & 0xFFFF);
}
inline int SignedLowWord(uintptr_t value)
{
    return int(int16_t(value & 0xFFFF));
}
inline int SignedHighWord(uintptr_t value)
{
    return int(int16_t((value >> 16) & 0xFFFF));
}
inline LPARAM MakeLParam(int low, int high)
{
    return LPARAM(uint32_t(uint16_t(low)) | (uint32_t(uint16_t(high)) << 16));
}

// Mouse messages carry the client position as two signed 16-bit words of lParam.
inline int GetXLParam(LPARAM lParam)
{
    return SignedLowWord(uintptr_t(lParam));
}
inline int GetYLParam(LPARAM lParam)
{
    return SignedHighWord(uintptr_t(lParam));
}
// WM_MOUSEWHEEL: the signed high word of wParam, WHEEL_DELTA per notch.
inline int GetWheelDeltaWParam(WPARAM wParam)
{
    return SignedHighWord(wParam);
}
