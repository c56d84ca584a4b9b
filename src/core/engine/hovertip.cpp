/*
 * Runs the tooltip's wait as a countdown in milliseconds. Show() sets it, Move() puts it back to
 * the full delay, and Tick() takes off the frame time and calls Popup() once it falls below zero.
 * A countdown of -1 means that no wait is running.
 */
#include "engine/hovertip.h"

namespace talmo {

void HoverTip::Show(int x, int y, const char* text, float delayMs)
{
    if (!text || text[0] == '\0')
        return;
    if (m_shown)
        Hide();
    m_x = x;
    m_y = y;
    m_text = text;
    m_hasText = true;
    m_delay = m_countdown = delayMs;
}

void HoverTip::Move(int x, int y)
{
    if (x == m_x && y == m_y)
        return;
    // Hide() sets the delay to -1 as well, so a move after it starts no new wait.
    m_countdown = m_delay;
    m_x = x;
    m_y = y;
    if (m_shown && m_window)
        m_window->move(x, y);
}

void HoverTip::Tick(float seconds)
{
    if (m_window && !m_window->applicationActive())
        Hide();
    if (m_shown || m_countdown == -1.0f)
        return;
    m_countdown -= seconds * 1000.0f;
    if (m_countdown < 0.0f) {
        if (m_hasText)
            Popup(m_x, m_y, m_text.c_str());
        m_countdown = -1.0f;
    }
}

void HoverTip::Popup(int x, int y, const char* text)
{
    if (!text || text[0] == '\0')
        return;
    if (m_shown)
        Hide();
    m_x = x;
    m_y = y;
    m_shown = true;
    if (m_window)
        m_window->popup(x, y, text);
}

void HoverTip::Hide()
{
    m_countdown = -1.0f;
    m_delay = -1.0f;
    if (m_shown) {
        m_shown = false;
        if (m_window)
            m_window->hide();
    }
}

} // namespace talmo
