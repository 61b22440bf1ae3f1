#pragma once
// The portrait picker: the eight pictures of one sex side by side, the game's
// where it has them, the editor's drawings otherwise, each a button named for
// a screen reader. Arrow keys move between them; Enter, Space or a click
// chooses one and closes the picker; Escape closes it choosing nothing.
#include <QDialog>
#include <QList>
#include <functional>

class QPushButton;

namespace ui {

class FaceSource;

class PortraitGallery : public QDialog {
    Q_OBJECT
public:
    // `current` (1..8) has the focus first. `note` receives what the source
    // says of damaged game files.
    PortraitGallery(QWidget* parent, FaceSource& faces, bool female, int current,
                    const std::function<void(const QString&)>& note);

    // The picture buttons, number 1 first.
    const QList<QPushButton*>& pictures() const { return m_pictures; }

Q_SIGNALS:
    void chosen(int number);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QPushButton*> m_pictures;
};

} // namespace ui
