/*
 * Shows dialog templates as real Qt dialogs. runModal builds a ResourceDialog on its stack,
 * registers it under a new handle, lets the program fill it in initDialog and blocks in exec.
 * Clicks, Escape, the close box and focus changes are passed to the events; none of them closes
 * the dialog, which only endDialog does through finish. The other calls find the dialog by its
 * handle and the control by its id, and do nothing when either is unknown.
 */
#include "platform/dialog/QtDialogHost.h"

#include "platform/QtMessageBox.h"
#include "platform/QtText.h"
#include "platform/dialog/ListEntries.h"
#include "platform/dialog/DialogTemplate.h"

#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <map>

namespace {

// Converts dialog units with the base units of the dialog's font, as dialog templates are
// measured: a quarter of the average character width, an eighth of the line height.
struct DialogUnits {
    explicit DialogUnits(const QFont& font)
    {
        QFontMetrics metrics(font);
        const int alphabet = metrics.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
        // The average letter width, rounded to the nearest pixel: the 52 letters are divided by
        // 26, which gives twice the average, then 1 is added before halving. A width of 390 gives
        // 15, then 16 / 2 = 8.
        baseX = (alphabet / 26 + 1) / 2;
        baseY = metrics.height();
    }
    // Multiplied before dividing to keep precision: with a base of 7, 30 units give 210 / 4 = 52
    // pixels, where dividing first would give 49.
    int x(int units) const { return units * baseX / 4; }
    int y(int units) const { return units * baseY / 8; }
    int baseX;
    int baseY;
};

class ResourceDialog;

// The widgets belong to the dialog, their Qt parent, and the pointers here only refer to them.
// `widget` is set for every kind, `combo` and `edit` only for their own.
struct ControlRecord {
    QWidget* widget = nullptr;
    QComboBox* combo = nullptr;
    QLineEdit* edit = nullptr;
    std::unique_ptr<ListEntries> entries; // lists only: where a sorted list puts an entry
};

class ResourceDialog final : public QDialog {
public:
    ResourceDialog(const DialogResource& resource, DialogHandle handle, DialogEvents& events)
        : QDialog(nullptr, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
          handle_(handle), events_(events)
    {
        setWindowTitle(toQString(resource.caption));
        setModal(true);
        QFont font(QString::fromLatin1(resource.fontName));
        font.setPointSize(resource.fontPoints);
        // Set before the controls are made, since they inherit it and the combo box's size hint
        // below depends on it.
        setFont(font);
        const DialogUnits units(font);
        setFixedSize(units.x(resource.width), units.y(resource.height));
        QList<QWidget*> frames;
        for (int i = 0; i < resource.controlCount; ++i) {
            const DialogControlResource& c = resource.controls[i];
            const QRect place(units.x(c.x), units.y(c.y), units.x(c.width), units.y(c.height));
            ControlRecord record;
            switch (c.kind) {
            case DialogControlResource::DefaultButton:
            case DialogControlResource::Button: {
                auto* button = new QPushButton(toQString(c.text), this);
                button->setDefault(c.kind == DialogControlResource::DefaultButton);
                const int id = c.id;
                // The id is captured by value, because the loop's variables are gone when the
                // button is clicked.
                connect(button, &QPushButton::clicked, this, [this, id] { events_.command(handle_, id); });
                button->setGeometry(place);
                record.widget = button;
                break;
            }
            case DialogControlResource::StaticText: {
                auto* label = new QLabel(toQString(c.text), this);
                label->setGeometry(place);
                record.widget = label;
                break;
            }
            case DialogControlResource::GroupBox: {
                auto* box = new QGroupBox(toQString(c.text), this);
                box->setGeometry(place);
                // The frame takes neither clicks nor focus; those are for the controls it
                // surrounds.
                box->setAttribute(Qt::WA_TransparentForMouseEvents);
                box->setFocusPolicy(Qt::NoFocus);
                frames.append(box);
                record.widget = box;
                break;
            }
            case DialogControlResource::ComboBox: {
                auto* combo = new QComboBox(this);
                // The resource's height is that of the open list; the closed box is one line.
                const int closed = combo->sizeHint().height();
                combo->setGeometry(place.x(), place.y(), place.width(), closed);
                // The rows that fit below the closed box, at least one. A height of 120 with a
                // closed box of 24 leaves 96, and at 20 a row that is 4 rows. The inner maximum
                // prevents a division by zero.
                combo->setMaxVisibleItems(std::max(1, (place.height() - closed) / std::max(1, closed - 4)));
                record.combo = combo;
                record.widget = combo;
                record.entries = std::make_unique<ListEntries>((c.style & DS_SORTED) != 0);
                break;
            }
            case DialogControlResource::EditField: {
                auto* edit = new QLineEdit(toQString(c.text), this);
                edit->setGeometry(place);
                edit->setFrame((c.style & DS_BORDER) != 0);
                record.edit = edit;
                record.widget = edit;
                break;
            }
            }
            record.widget->setEnabled((c.style & DS_DISABLED) == 0);
            // Without DS_TABSTOP a control can still be focused with the mouse, but the tab key
            // skips it.
            if (c.kind != DialogControlResource::StaticText && c.kind != DialogControlResource::GroupBox)
                record.widget->setFocusPolicy((c.style & DS_TABSTOP) ? Qt::StrongFocus : Qt::ClickFocus);
            // A control with a negative id stays visible, owned by the dialog, but cannot be
            // looked up and reports no loss of focus. The property lets eventFilter find the id
            // from the widget alone.
            if (c.id >= 0) {
                record.widget->installEventFilter(this);
                record.widget->setProperty("controlId", c.id);
                controls_[c.id] = std::move(record);
            }
        }
        // A frame is drawn behind the controls it surrounds, whatever its place in the list.
        for (QWidget* frame : frames)
            frame->lower();
    }

    ControlRecord* control(int id)
    {
        auto it = controls_.find(id);
        return it == controls_.end() ? nullptr : &it->second;
    }

    // Enter on no default button, Escape and the close box all arrive here or in accept.
    void reject() override { events_.command(handle_, IDCANCEL_BUTTON); }
    // Neither override calls its base class, so the dialog stays open until the program ends it.
    void accept() override { events_.command(handle_, IDOK_BUTTON); }

    // The first end counts, as once a dialog has ended it is gone.
    void finish(int result)
    {
        if (finished_)
            return;
        finished_ = true;
        // Goes to done directly, because accept and reject are overridden to report a command. The
        // result becomes the return value of exec.
        QDialog::done(result);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::FocusOut) {
            const QVariant id = watched->property("controlId");
            if (id.isValid())
                events_.focusLost(handle_, id.toInt());
        }
        // The event is only observed; passing it on lets the focus change take its normal course.
        return QDialog::eventFilter(watched, event);
    }

private:
    DialogHandle handle_;
    DialogEvents& events_;
    std::map<int, ControlRecord> controls_;
    bool finished_ = false;
};

} // namespace

struct QtDialogHost::Impl {
    // Refers to dialogs on the stack of runModal, so an entry must not outlive that call. Several
    // can be open at once when an event starts another dialog.
    std::map<DialogHandle, ResourceDialog*> open;
    DialogHandle next = 0;

    ResourceDialog* dialog(DialogHandle handle) const
    {
        auto it = open.find(handle);
        return it == open.end() ? nullptr : it->second;
    }
};

QtDialogHost::QtDialogHost() : impl_(std::make_unique<Impl>()) {}
// Defined here because unique_ptr needs the complete Impl to delete it.
QtDialogHost::~QtDialogHost() = default;

int QtDialogHost::runModal(const DialogResource* resource, DialogEvents& events)
{
    if (resource == nullptr)
        return -1;
    // Counting starts at 1, so the first dialog does not get the handle 0.
    const DialogHandle handle = ++impl_->next;
    ResourceDialog dialog(*resource, handle, events);
    // Registered before initDialog, which reaches the controls through the handle.
    impl_->open[handle] = &dialog;
    events.initDialog(handle);
    const int result = dialog.exec();
    // Removed while the dialog still exists; later calls with this handle find nothing.
    impl_->open.erase(handle);
    return result;
}

void QtDialogHost::endDialog(DialogHandle handle, int result)
{
    if (ResourceDialog* dialog = impl_->dialog(handle))
        dialog->finish(result);
}

void QtDialogHost::setControlText(DialogHandle handle, int controlId, const Text& text)
{
    ResourceDialog* dialog = impl_->dialog(handle);
    ControlRecord* c = dialog ? dialog->control(controlId) : nullptr;
    if (c == nullptr)
        return;
    // Lists and group boxes match none of these branches and keep what they show.
    if (c->edit != nullptr)
        c->edit->setText(toQString(text));
    else if (auto* label = qobject_cast<QLabel*>(c->widget))
        label->setText(toQString(text));
    else if (auto* button = qobject_cast<QPushButton*>(c->widget))
        button->setText(toQString(text));
}

Text QtDialogHost::controlText(DialogHandle handle, int controlId, int maxChars) const
{
    ResourceDialog* dialog = impl_->dialog(handle);
    ControlRecord* c = dialog ? dialog->control(controlId) : nullptr;
    if (c == nullptr)
        return Text();
    QString text;
    // Buttons and group boxes match no branch and give an empty text.
    if (c->combo != nullptr)
        text = c->combo->currentIndex() < 0 ? QString() : c->combo->currentText();
    else if (c->edit != nullptr)
        text = c->edit->text();
    else if (auto* label = qobject_cast<QLabel*>(c->widget))
        text = label->text();
    return fromQString(text.left(maxChars));
}

void QtDialogHost::addListEntry(DialogHandle handle, int controlId, const Text& entry)
{
    ResourceDialog* dialog = impl_->dialog(handle);
    ControlRecord* c = dialog ? dialog->control(controlId) : nullptr;
    if (c == nullptr || c->combo == nullptr)
        return;
    // The combo box must hold the same entries in the same order as `entries`, since positions
    // found in one are used in the other.
    const int at = c->entries->add(entry);
    // Read before the insertion, because QComboBox selects the first item put into an empty box by
    // itself. A selection at or after the new place moves with its entry: 2 becomes 3 when an
    // entry goes in at 1.
    const int selected = c->combo->currentIndex();
    c->combo->insertItem(at, toQString(entry));
    // A new list shows no entry until one is selected.
    c->combo->setCurrentIndex(selected < 0 ? -1 : (selected >= at ? selected + 1 : selected));
}

bool QtDialogHost::selectListEntry(DialogHandle handle, int controlId, const Text& entry)
{
    ResourceDialog* dialog = impl_->dialog(handle);
    ControlRecord* c = dialog ? dialog->control(controlId) : nullptr;
    if (c == nullptr || c->combo == nullptr)
        return false;
    // Searched in `entries` rather than in the combo box, so that the comparison is the one
    // ListEntries defines.
    const int at = c->entries->findExact(entry);
    if (at < 0)
        return false;
    c->combo->setCurrentIndex(at);
    return true;
}

int QtDialogHost::messageBox(DialogHandle owner, const Text& text, const Text& title, uint32_t type)
{
    // The owner is a null pointer when the handle belongs to no open dialog.
    return runQtMessageBox(impl_->dialog(owner), text, title, type);
}
