// The robot's eyes for pixels: what the screen shows of a window, and the
// screens of Orvanta's main window recognised by their colour and the places
// their texts start.
#pragma once

#include "robot_windows.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// What the screen shows of a window's client area.
class Picture {
public:
    explicit Picture(HWND window)
    {
        RECT client{};
        ::GetClientRect(window, &client);
        POINT origin{0, 0};
        ::ClientToScreen(window, &origin);
        Grab(origin.x, origin.y, client.right, client.bottom);
    }
    Picture(int x, int y, int width, int height) { Grab(x, y, width, height); }

    int Width() const { return m_width; }
    int Height() const { return m_height; }
    COLORREF At(int x, int y) const
    {
        const std::uint32_t pixel = m_pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + static_cast<std::size_t>(x)];
        return RGB((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
    }
    // Whether black text shows anywhere in the rectangle.
    bool HasInk(int left, int top, int width, int height) const
    {
        for (int y = std::max(top, 0); y < std::min(top + height, m_height); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + width, m_width); ++x) {
                const COLORREF c = At(x, y);
                if (std::max({GetRValue(c), GetGValue(c), GetBValue(c)}) < 90)
                    return true;
            }
        }
        return false;
    }
    void SaveBitmap(const std::string& path) const
    {
        BITMAPFILEHEADER file{};
        BITMAPINFOHEADER info = Header();
        const auto bytes = static_cast<DWORD>(m_pixels.size() * 4);
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info;
        file.bfSize = file.bfOffBits + bytes;
        info.biHeight = m_height;  // bottom-up, as every reader expects
        std::ofstream out(std::filesystem::path(Widen(path)), std::ios::binary);
        out.write(reinterpret_cast<const char*>(&file), sizeof file);
        out.write(reinterpret_cast<const char*>(&info), sizeof info);
        // Opaque throughout: what GDI draws leaves the fourth byte 0, which
        // readers of 32-bit bitmaps may take for transparency.
        std::vector<std::uint32_t> row(static_cast<std::size_t>(m_width));
        for (int y = m_height - 1; y >= 0; --y) {
            for (int x = 0; x < m_width; ++x)
                row[static_cast<std::size_t>(x)] = m_pixels[static_cast<std::size_t>(y * m_width + x)] | 0xFF000000u;
            out.write(reinterpret_cast<const char*>(row.data()), m_width * 4);
        }
    }

private:
    BITMAPINFOHEADER Header() const
    {
        BITMAPINFOHEADER info{};
        info.biSize = sizeof info;
        info.biWidth = m_width;
        info.biHeight = -m_height;
        info.biPlanes = 1;
        info.biBitCount = 32;
        info.biCompression = BI_RGB;
        return info;
    }
    void Grab(int x, int y, int width, int height)
    {
        m_width = std::max(width, 1);
        m_height = std::max(height, 1);
        m_pixels.assign(static_cast<std::size_t>(m_width) * static_cast<std::size_t>(m_height), 0);
        HDC screen = ::GetDC(nullptr);
        HDC memory = ::CreateCompatibleDC(screen);
        HBITMAP bitmap = ::CreateCompatibleBitmap(screen, m_width, m_height);
        HGDIOBJ before = ::SelectObject(memory, bitmap);
        ::BitBlt(memory, 0, 0, m_width, m_height, screen, x, y, SRCCOPY);
        ::SelectObject(memory, before);
        BITMAPINFOHEADER info = Header();
        ::GetDIBits(memory, bitmap, 0, static_cast<UINT>(m_height), m_pixels.data(),
                    reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
        ::DeleteObject(bitmap);
        ::DeleteDC(memory);
        ::ReleaseDC(nullptr, screen);
    }

    int m_width = 0;
    int m_height = 0;
    std::vector<std::uint32_t> m_pixels;
};

inline constexpr COLORREF kGrey = RGB(204, 204, 204);
inline constexpr COLORREF kAmber = RGB(181, 118, 0);

struct Origin {
    bool centred;
    int x;
    int y;
};

// Text starts where it should: ink right of and below the origin, none just
// above it or just left of it.
inline bool TextStartsAt(const Picture& picture, const Origin& origin)
{
    const int x = origin.centred ? picture.Width() / 2 + origin.x : origin.x;
    const int y = origin.centred ? picture.Height() / 2 + origin.y : origin.y;
    return picture.HasInk(x, y, 60, 20) && !picture.HasInk(x - 8, y - 8, 68, 8) && !picture.HasInk(x - 8, y, 8, 20);
}

inline bool ShowsScreen(HWND main, COLORREF background, const std::vector<Origin>& texts)
{
    const Picture picture(main);
    if (picture.At(20, 20) != background)
        return false;
    return std::all_of(texts.begin(), texts.end(), [&](const Origin& origin) { return TextStartsAt(picture, origin); });
}

inline const std::vector<Origin> kWelcome = {{false, 50, 50}, {true, -300, -120}, {true, -300, -80}, {true, -300, 0}, {true, -300, 40}};
inline const std::vector<Origin> kDone = {{false, 50, 50}, {true, -260, -60}, {true, -260, -20}};
inline const std::vector<Origin> kFailed = {{false, 50, 50}, {true, -180, -60}};

inline bool ShowsFailure(HWND main)
{
    const Picture picture(main);
    return ShowsScreen(main, kGrey, kFailed) && !picture.HasInk(picture.Width() / 2 - 260, picture.Height() / 2 - 60, 60, 20);
}
