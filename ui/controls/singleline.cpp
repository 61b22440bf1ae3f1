#include "singleline.h"

#include "typedtext.h"
#include <QAction>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDropEvent>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <algorithm>

namespace ui {
namespace {

// The line edit's own paste, with the text taken as one line: an empty text
// still replaces a selection, and the edit's length limit and validator judge
// the result as for any insert.
void pasteLine(QLineEdit* edit, QClipboard::Mode mode)
{
    if (edit->isReadOnly())
        return;
    const QString text = oneLine(QGuiApplication::clipboard()->text(mode));
    if (!text.isEmpty() || edit->hasSelectedText())
        edit->insert(text);
}

// The menu's Paste, known by the text the line edit gives it (translated as
// it is, followed by a tab and the shortcut where menus show shortcuts).
QAction* pasteAction(const QMenu& menu)
{
    const QString paste = QLineEdit::tr("&Paste");
    const QList<QAction*> actions = menu.actions();
    const auto found = std::find_if(actions.cbegin(), actions.cend(), [&](const QAction* action) {
        return action->text().section(u'\t', 0, 0) == paste;
    });
    return found == actions.cend() ? nullptr : *found;
}

// Every way text comes into the edit, caught before the edit inserts it. An
// event whose text needs no change goes on as it came; one that does is
// either changed in place or sent again with the line in place of its text.
class OneLineFilter : public QObject {
public:
    explicit OneLineFilter(QLineEdit* edit) : QObject(edit), m_edit(edit)
    {
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_edit)
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPressed(static_cast<QKeyEvent*>(event));
        case QEvent::MouseButtonRelease:
            // The middle button pastes the X11 selection.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
                QGuiApplication::clipboard()->supportsSelection()) {
                m_edit->deselect();
                pasteLine(m_edit, QClipboard::Selection);
                return true;
            }
            return false;
        case QEvent::ContextMenu:
            return contextMenu(static_cast<QContextMenuEvent*>(event));
        case QEvent::Drop:
            return dropped(static_cast<QDropEvent*>(event));
        case QEvent::InputMethod: {
            auto* input = static_cast<QInputMethodEvent*>(event);
            const QString line = oneLine(input->commitString());
            if (line != input->commitString())
                input->setCommitString(line, input->replacementStart(), input->replacementLength());
            return false;
        }
        default:
            return false;
        }
    }

private:
    bool keyPressed(QKeyEvent* key)
    {
        if (key->matches(QKeySequence::Paste)) {
            pasteLine(m_edit, QClipboard::Clipboard);
            return true;
        }
        // The edit inserts a key's whole text when it begins with a printable
        // character; a lone control character is an editing key's (Return,
        // Backspace), which the edit handles as that key.
        const QString line = oneLine(key->text());
        if (key->text().size() < 2 || line == key->text())
            return false;
        QKeyEvent clean(key->type(), key->key(), key->modifiers(), key->nativeScanCode(),
                        key->nativeVirtualKey(), key->nativeModifiers(), line, key->isAutoRepeat(),
                        static_cast<quint16>(key->count()));
        QCoreApplication::sendEvent(m_edit, &clean);
        key->setAccepted(clean.isAccepted());
        return true;
    }

    // The edit's own menu, its Paste taking one line.
    bool contextMenu(QContextMenuEvent* event)
    {
        QMenu* menu = m_edit->createStandardContextMenu();
        if (!menu)
            return false;
        if (QAction* paste = pasteAction(*menu)) {
            paste->disconnect(m_edit);
            QLineEdit* edit = m_edit;
            connect(paste, &QAction::triggered, m_edit,
                    [edit] { pasteLine(edit, QClipboard::Clipboard); });
        }
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(event->globalPos());
        return true;
    }

    bool dropped(QDropEvent* drop)
    {
        const QString text = drop->mimeData()->text();
        const QString line = oneLine(text);
        if (line == text)
            return false;
        QMimeData mime;
        mime.setText(line);
        QDropEvent clean(drop->position(), drop->possibleActions(), &mime, drop->buttons(),
                         drop->modifiers());
        clean.setDropAction(drop->dropAction());
        QCoreApplication::sendEvent(m_edit, &clean);
        drop->setDropAction(clean.dropAction());
        drop->setAccepted(clean.isAccepted());
        return true;
    }

    QLineEdit* m_edit;
};

} // namespace

void keepOnOneLine(QLineEdit* edit) { new OneLineFilter(edit); }

} // namespace ui
