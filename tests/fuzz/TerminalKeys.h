/*
 * Maps fuzz-chosen integers onto a fixed set of keys and a Shift, Control and Alt combination, for
 * the terminal fuzz targets.
 */
#pragma once

#include <Qt>

#include <iterator>

namespace morvane::fuzz {

// Keys the terminal turns into bytes, picked by index.
inline Qt::Key terminalKey(int index)
{
    static constexpr Qt::Key keys[] = {
        Qt::Key_Return, Qt::Key_Enter, Qt::Key_Backspace,   Qt::Key_Tab,      Qt::Key_Backtab,
        Qt::Key_Escape, Qt::Key_Up,    Qt::Key_Down,        Qt::Key_Left,     Qt::Key_Right,
        Qt::Key_Home,   Qt::Key_End,   Qt::Key_PageUp,      Qt::Key_PageDown, Qt::Key_Insert,
        Qt::Key_Delete, Qt::Key_F1,    Qt::Key_F12,         Qt::Key_A,        Qt::Key_C,
        Qt::Key_D,      Qt::Key_Z,     Qt::Key_BracketLeft, Qt::Key_Space,    Qt::Key_2,
    };
    // The index wraps modulo the 25 entries, so 27 picks Key_Backspace.
    return keys[index % std::size(keys)];
}

// Only the low three bits count: 5 gives Shift and Alt, and 8 gives no modifier.
inline Qt::KeyboardModifiers terminalModifiers(int bits)
{
    Qt::KeyboardModifiers modifiers;
    if (bits & 1)
        modifiers |= Qt::ShiftModifier;
    if (bits & 2)
        modifiers |= Qt::ControlModifier;
    if (bits & 4)
        modifiers |= Qt::AltModifier;
    return modifiers;
}

} // namespace morvane::fuzz
