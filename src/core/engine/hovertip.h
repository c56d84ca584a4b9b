// The timing of the hover tooltip that names the object under the pointer: shown after the
// pointer has rested 500 ms, restarted by every move, hidden while another application is
// active. The window itself belongs to the platform.
#pragma once

#include <string>

namespace talmo {

class HoverTip {
public:
    // The platform's tooltip window: always on top, at a screen position.
    class Window {
    public:
        virtual ~Window() = default;
        virtual void popup(int x, int y, const std::string& text) = 0;
        virtual void move(int x, int y) = 0;
        virtual void hide() = 0;
        virtual bool applicationActive() const = 0;
    };

    explicit HoverTip(Window* window = nullptr) : m_window(window) {}

    // Schedules the tooltip; a null text schedules nothing.
    void Show(int x, int y, const char* text, float delayMs);
    // A new pointer position restarts the wait and moves a showing tooltip.
    void Move(int x, int y);
    // Advances the wait by the frame time; shows the tooltip when the wait is over.
    void Tick(float seconds);
    void Popup(int x, int y, const char* text);
    void Hide();

    bool shown() const { return m_shown; }
    float countdown() const { return m_countdown; }

private:
    Window* m_window;
    bool m_shown = false;
    std::string m_text;
    bool m_hasText = false;
    float m_countdown = -1.0f;
    float m_delay = -1.0f;
    int m_x = -1;
    int m_y = -1;
};

} // namespace talmo
