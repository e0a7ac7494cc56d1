/*
 * Shows a modal QMessageBox built from a message-box type and turns its answer back into IDOK or
 * IDCANCEL.
 */
#include "platform/QtMessageBox.h"

#include "platform/Platform.h"
#include "platform/QtText.h"

#include <QMessageBox>

int runQtMessageBox(QWidget* parent, const Text& text, const Text& title, uint32_t type)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
        icon = QMessageBox::Critical;
        break;
    case MB_ICONQUESTION:
        icon = QMessageBox::Question;
        break;
    case MB_ICONWARNING:
        icon = QMessageBox::Warning;
        break;
    case MB_ICONINFORMATION:
        icon = QMessageBox::Information;
        break;
    default:
        break;
    }
    // Only MB_OKCANCEL is told apart; every other button value gives a lone OK, and the answer is
    // then IDOK however the box was closed.
    const bool withCancel = (type & MB_BUTTONMASK) == MB_OKCANCEL;
    QMessageBox box(icon, toQString(title), toQString(text),
                    withCancel ? (QMessageBox::Ok | QMessageBox::Cancel) : QMessageBox::Ok, parent);
    // Keeps Qt from reading tags in the message as rich text.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok);
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::Ok);
    const int answer = box.exec();
    return (withCancel && answer != QMessageBox::Ok) ? IDCANCEL : IDOK;
}
