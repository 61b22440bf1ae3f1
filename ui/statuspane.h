#pragma once
// The status bar's single pane: an image and the current file's path. Enabled,
// it shows the "modified" image and a normal caption; disabled, the grey image
// and a greyed caption.
#include <QFrame>

class QLabel;

namespace ui {

class StatusPane : public QFrame {
    Q_OBJECT
public:
    explicit StatusPane(QWidget* parent = nullptr);
    void setCaption(const QString& caption);
    QString caption() const;
    // The image index shown now (16 enabled, 17 disabled).
    int imageIndex() const { return isEnabled() ? 16 : 17; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateImage();
    QLabel* m_image;
    QLabel* m_caption;
};

} // namespace ui
