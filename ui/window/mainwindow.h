#pragma once
// The editor's single window: the frame (menu, tool bar, status pane, the two
// pages), the modified state, the document commands, start-up and shutdown.
#include "document.h"
#include <QFileDialog>
#include <QMainWindow>
#include <QString>

class QAction;
class QTabWidget;
class QFrame;

namespace inout {
struct GameFinding;
enum class GameField;
} // namespace inout
namespace ui {
class AttributesPanel;
class FieldMarkers;
class GameCheckList;
class GameCheckSign;
class IdentityPanel;
class InventoryPanel;
class StatusPane;
} // namespace ui
class TForm2;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // Start-up: takes the program folder, reads the settings, loads the template.
    void FormCreate(const QString& appDir);

    // The modified state and its two indicators (Save and the status pane).
    void SetChanged();
    void ClearChanged();
    bool Changed() const { return m_changed; }

    // Reading and writing a profile.
    bool ReadImp(const QString& path);
    void WriteImp(const QString& path);
    void NewProfile();

    // Document commands.
    void mNewExecute();
    void mOpenExecute();
    void mSaveExecute();
    void mSaveAsExecute();
    void mExitExecute();
    void mHelpExecute();
    void mAboutPrgExecute();
    // Lists what the game will make of the profile on screen.
    void mGameCheckExecute();
    void FormDropFiles(const QStringList& paths);

    void IniRead();
    void IniWrite();

    const ui::Document& document() const { return m_doc; }
    QString AppDir() const { return m_doc.AppDir; }
    QString WorkDir() const { return m_workDir; }
    QString CurFile() const { return m_curFile; }
    bool acceptsDrops() const { return m_dropsRegistered; }
    ui::IdentityPanel* identity() const { return m_identity; }
    ui::AttributesPanel* attributes() const { return m_attributes; }
    ui::InventoryPanel* inventory() const { return m_inventory; }
    ui::StatusPane* status() const { return Status; }
    ui::GameCheckSign* gameCheck() const { return m_gameSign; }
    // The list window of the game check, made on first need.
    ui::GameCheckList* gameList();
    ui::FieldMarkers* fieldMarkers() const { return m_markers; }
    QFileDialog* openDialog() { return fileDialog(QFileDialog::AcceptOpen); }
    QFileDialog* saveDialog() { return fileDialog(QFileDialog::AcceptSave); }
    TForm2* aboutBox();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void createPages();
    void createStatusBar();
    QFileDialog* fileDialog(QFileDialog::AcceptMode mode);
    void FormDestroy();

    // Puts a complete, checked profile into the image, the edited values and
    // every control.
    void showProfile(const QString& path, const inout::ImpBuf& image, QList<QByteArray> catalog);
    // Stores the edited values and the controls' texts into `image`; throws
    // where a field's text cannot be stored. The inventory page's widgets are
    // made first, or, with Shown, its slots are left as loaded until they are.
    enum class SlotWidgets { Make, Shown };
    void storeProfile(inout::ImpBuf& image, SlotWidgets slotWidgets) const;
    // Reads the profile at `path` and makes it the document, unmodified.
    void openProfile(const QString& path);
    void setStatusCaption(const QString& caption);
    // The check against the game runs once after each batch of changes.
    void scheduleGameCheck();
    void runGameCheck();
    QWidget* fieldWidget(inout::GameField field, int slot);
    void focusFinding(const inout::GameFinding& finding);
    // Every fix of a finding goes through here: the control takes the game's
    // value as a user edit would, or, for a byte no control holds, the image
    // does; either way the document is modified.
    void applyGameFix(const inout::GameFinding& finding);
    void prepareFileDialog(QFileDialog* dialog, const QString& title);

    ui::Document m_doc;
    QString m_workDir;
    QString m_curFile;
    bool m_changed = false;
    bool m_dropsRegistered = false;
    bool m_destroyed = false;

    QAction* m1 = nullptr;
    QAction* mNew = nullptr;
    QAction* mOpen = nullptr;
    QAction* mSave = nullptr;
    QAction* mSaveAs = nullptr;
    QAction* mExit = nullptr;
    QAction* m2 = nullptr;
    QAction* mConfig = nullptr;
    QAction* m3 = nullptr;
    QAction* mAboutPrg = nullptr;
    QAction* mHelp = nullptr;
    QAction* mGameCheck = nullptr;
    QAction* Izm = nullptr;

    QWidget* m_client = nullptr;
    QFrame* m_toolBar = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* Tab1 = nullptr;
    QWidget* Tab2 = nullptr;
    ui::StatusPane* Status = nullptr;
    ui::GameCheckSign* m_gameSign = nullptr;
    ui::GameCheckList* m_gameList = nullptr;
    ui::FieldMarkers* m_markers = nullptr;
    bool m_gameCheckQueued = false;
    ui::IdentityPanel* m_identity = nullptr;
    ui::AttributesPanel* m_attributes = nullptr;
    ui::InventoryPanel* m_inventory = nullptr;
    QFileDialog* OpenIMP = nullptr;
    QFileDialog* SaveDialog = nullptr;
    TForm2* m_about = nullptr;
};
