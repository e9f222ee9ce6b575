#pragma once

#include <QLineEdit>
#include <functional>

namespace edgemark {

// A single-line text field that raises two events: GotFocus once Qt has given it the focus,
// and SelChange once per user action that changes its text, caret or selection, however many
// signals Qt emits for it. Changes made by code (setText) raise nothing.
class TextField : public QLineEdit {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);

    std::function<void()> GotFocus;
    std::function<void()> SelChange;

protected:
    bool event(QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    struct EditState {
        QString text;
        int cursor = 0;
        int selectionStart = -1;
        int selectionLength = 0;
        bool operator==(const EditState &) const = default;
    };
    EditState editState() const;
    int m_userActionDepth = 0;
};

} // namespace edgemark
