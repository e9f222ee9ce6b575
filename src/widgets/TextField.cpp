#include "widgets/TextField.h"

#include <QEvent>

namespace edgemark {

namespace {
// Events through which the user edits the text or moves the caret or selection.
bool isUserAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::InputMethod:
    case QEvent::ContextMenu:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}
} // namespace

TextField::TextField(QWidget *parent) : QLineEdit(parent) {}

TextField::EditState TextField::editState() const
{
    return {text(), cursorPosition(), selectionStart(), selectionLength()};
}

bool TextField::event(QEvent *event)
{
    if (!isUserAction(event->type()) || m_userActionDepth > 0)
        return QLineEdit::event(event);
    const EditState before = editState();
    ++m_userActionDepth;
    const bool handled = QLineEdit::event(event);
    --m_userActionDepth;
    if (SelChange && editState() != before)
        SelChange();
    return handled;
}

void TextField::focusInEvent(QFocusEvent *event)
{
    // Qt selects the whole text here when the focus comes by Tab; the handler sees the result.
    QLineEdit::focusInEvent(event);
    if (GotFocus)
        GotFocus();
}

} // namespace edgemark
