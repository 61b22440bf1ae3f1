#include "mainwindow.h"

#include "aboutbox.h"
#include "backups.h"
#include "backupsview.h"
#include "catalogmodel.h"
#include "filecommands.h"
#include "fileops.h"
#include "fonts.h"
#include "gamechecksign.h"
#include "gamecheckviews.h"
#include "gamecommands.h"
#include "gamefile.h"
#include "handler.h"
#include "identitypanel.h"
#include "imagelist.h"
#include "inventorypanel.h"
#include "linedframe.h"
#include "profilepages.h"
#include "profiletextfields.h"
#include "shortcutsink.h"
#include "statuspane.h"
#include "textcommands.h"
#include "voiceplayer.h"
#include "windowsettings.h"
#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QFrame>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QShortcut>
#include <QToolButton>
#include <optional>

namespace {
constexpr int ClientWidth = 562;
constexpr int ClientHeight = 454;

} // namespace

TForm1::TForm1(QWidget* parent) : QMainWindow(parent)
{
    createFrame();
    createActions();
    createDocument();
    createMenus();
    createToolBar();
    createPanels();
    createStatusBar();
    createCommands();
    // The keyboard starts in the page's first field.
    m_pages->identity->FullName->setFocus();

    // The client area is fixed; the window is taller by the menu bar.
    setFixedSize(ClientWidth, ClientHeight + menuBar()->sizeHint().height());
}

void TForm1::createFrame()
{
    setObjectName(QStringLiteral("TForm1"));
    setWindowTitle(QStringLiteral("Vandrel"));
    setWindowIcon(ui::ImageList::windowIcon());
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFont(ui::uiFont(11));

    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("Client"));
    m_client->setFixedSize(ClientWidth, ClientHeight);
    setCentralWidget(m_client);
}

TForm1::~TForm1()
{
    // The document's record and history end while the window is whole.
    m_document->end();
    // Stopping a sound may run pending events: do it while the window is whole.
    m_pages->identity->Player->stop();
    FormDestroy();
}

void TForm1::FormCreate(const QString& appDir)
{
    m_document->setAppDir(QDir::toNativeSeparators(appDir));
    IniRead();
    // What a write killed half-way left in the backup folders.
    for (const QString& folder : m_document->backupFolders())
        imp::removeLeftovers(folder);
    NewProfile();
    setAcceptDrops(true);
    m_dropsRegistered = true;
}

void TForm1::IniRead() { m_gameDir = ui::WindowSettings::read(this, *m_document); }

void TForm1::IniWrite() { ui::WindowSettings::write(this, *m_document, m_gameDir); }

void TForm1::FormDestroy()
{
    if (m_destroyed || m_document->AppDir().isEmpty())
        return;
    m_destroyed = true;
    IniWrite();
}

void TForm1::createActions()
{
    using namespace ui::ImageList;
    struct Pictures {
        Picture normal;
        Picture disabled;
    };
    auto action = [this](const char* name, const char* caption, const QKeySequence& shortcut,
                         std::optional<Pictures> pictures, void (TForm1::*handler)()) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setObjectName(QString::fromLatin1(name));
        a->setShortcut(shortcut);
        if (pictures)
            a->setIcon(icon(pictures->normal, pictures->disabled));
        a->setIconVisibleInMenu(false); // the images serve the tool bar
        if (handler)
            connect(a, &QAction::triggered, this, [this, handler] {
                ui::runHandler(this, [this, handler] { (this->*handler)(); });
            });
        return a;
    };
    m1 = action("m1", "Файл", {}, std::nullopt, nullptr);
    mNew = action("mNew", "Новый", QKeySequence(Qt::CTRL | Qt::Key_N),
                  Pictures{NewPicture, NewGrey}, &TForm1::mNewExecute);
    mOpen = action("mOpen", "Открыть", QKeySequence(Qt::CTRL | Qt::Key_O),
                   Pictures{OpenPicture, OpenGrey}, &TForm1::mOpenExecute);
    mSave = action("mSave", "Сохранить", QKeySequence(Qt::CTRL | Qt::Key_S),
                   Pictures{SavePicture, SaveGrey}, &TForm1::mSaveExecute);
    mSaveAs = action("mSaveAs", "Сохранить как...", {}, Pictures{SaveAsPicture, SaveAsGrey},
                     &TForm1::mSaveAsExecute);
    mBackups = action("mBackups", "Резервные копии…", {}, std::nullopt, &TForm1::mBackupsExecute);
    mFindGame = action("mFindGame", "Найти игру…", {}, std::nullopt, &TForm1::mFindGameExecute);
    mPutInGame =
        action("mPutInGame", "Поставить в игру…", {}, std::nullopt, &TForm1::mPutInGameExecute);
    mImportOld = action("mImportOld", "Импорт старого профиля…", {}, std::nullopt,
                        &TForm1::mImportOldExecute);
    mExportImp =
        action("mExportImp", "Экспорт в IMP.dat…", {}, std::nullopt, &TForm1::mExportImpExecute);
    mImportImp =
        action("mImportImp", "Импорт из IMP.dat…", {}, std::nullopt, &TForm1::mImportImpExecute);
    mExportImp->setEnabled(false);
    mImportImp->setEnabled(false);
    mExit = action("mExit", "Выход", QKeySequence(Qt::CTRL | Qt::Key_X), std::nullopt,
                   &TForm1::mExitExecute);
    m2 = action("m2", "Сервис", {}, std::nullopt, nullptr);
    // The service menu is never shown and its command does nothing: its
    // shortcut does nothing anywhere in the window.
    mConfig = action("mConfig", "Конфигурация", QKeySequence(Qt::CTRL | Qt::Key_K),
                     Pictures{ConfigPicture, ConfigGrey}, nullptr);
    mConfig->setShortcutContext(Qt::WidgetShortcut);
    qApp->installEventFilter(new ui::ShortcutSink(this, mConfig));
    m4 = action("m4", "Правка", {}, std::nullopt, nullptr);
    mUndo = action("mUndo", "Отменить", QKeySequence(Qt::CTRL | Qt::Key_Z), std::nullopt,
                   &TForm1::mUndoExecute);
    mRedo = action("mRedo", "Повторить", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                   std::nullopt, &TForm1::mRedoExecute);
    mRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    mHistory = action("mHistory", "История изменений", {}, std::nullopt, &TForm1::mHistoryExecute);
    m3 = action("m3", "?", {}, std::nullopt, nullptr);
    mAboutPrg = action("mAboutPrg", "О программе", {}, Pictures{AboutPicture, AboutGrey},
                       &TForm1::mAboutPrgExecute);
    mHelp = action("mHelp", "Справка", QKeySequence(Qt::Key_F1), Pictures{HelpPicture, HelpGrey},
                   &TForm1::mHelpExecute);
    mGameCheck =
        action("mGameCheck", "Проверка для игры", {}, std::nullopt, &TForm1::mGameCheckExecute);
    mCopyText = action("mCopyText", "Копировать профиль как текст", {}, std::nullopt,
                       &TForm1::mCopyTextExecute);
    mPasteText = action("mPasteText", "Вставить профиль из текста", {}, std::nullopt,
                        &TForm1::mPasteTextExecute);
    mExportText =
        action("mExportText", "Экспорт в текст…", {}, std::nullopt, &TForm1::mExportTextExecute);
    mImportText =
        action("mImportText", "Импорт из текста…", {}, std::nullopt, &TForm1::mImportTextExecute);
    mCompare = action("mCompare", "Сравнить с…", {}, std::nullopt, &TForm1::mCompareExecute);
}

void TForm1::createMenus()
{
    QMenu* file = menuBar()->addMenu(m1->text());
    file->setObjectName(QStringLiteral("FileMenu"));
    file->addAction(mNew);
    file->addAction(mOpen);
    file->addAction(mFindGame);
    file->addAction(mSave);
    file->addAction(mSaveAs);
    file->addAction(mPutInGame);
    file->addSeparator();
    file->addAction(mExportText);
    file->addAction(mImportText);
    file->addAction(mImportOld);
    file->addAction(mExportImp);
    file->addAction(mImportImp);
    file->addAction(mCompare);
    file->addSeparator();
    file->addAction(mBackups);
    file->addSeparator();
    file->addAction(mExit);

    QMenu* edit = menuBar()->addMenu(m4->text());
    edit->setObjectName(QStringLiteral("EditMenu"));
    edit->addAction(mUndo);
    edit->addAction(mRedo);
    edit->addSeparator();
    edit->addAction(mCopyText);
    edit->addAction(mPasteText);
    edit->addSeparator();
    edit->addAction(mHistory);

    QMenu* service = menuBar()->addMenu(m2->text());
    service->setObjectName(QStringLiteral("ServiceMenu"));
    service->addAction(mConfig);
    service->menuAction()->setVisible(false);

    // F10 takes the keyboard to the menu bar, as on the desktops the editor
    // runs on: the first menu opens, and the arrow keys go on from there.
    auto* menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().value(0)); });

    QMenu* about = menuBar()->addMenu(m3->text());
    about->setObjectName(QStringLiteral("AboutMenu"));
    about->addAction(mAboutPrg);
    about->addAction(mHelp);
    about->addAction(mGameCheck);
}

void TForm1::createToolBar()
{
    // Flat 25 x 25 image buttons from x = 4, a 12-pixel groove between the file
    // commands and the help commands.
    m_toolBar = new ui::LinedFrame(ui::LinedFrame::Top | ui::LinedFrame::Bottom, m_client);
    m_toolBar->setObjectName(QStringLiteral("ToolBar"));
    m_toolBar->setGeometry(0, 0, ClientWidth, 29);
    int x = 4;
    auto add = [this, &x](QAction* a) {
        auto* button = new QToolButton(m_toolBar);
        button->setObjectName(a->objectName() + QStringLiteral("Button"));
        button->setDefaultAction(a);
        button->setAutoRaise(true);
        // Every command has its menu item and shortcut: no Tab stop here.
        button->setFocusPolicy(Qt::NoFocus);
        button->setIconSize(QSize(16, 16));
        button->setGeometry(x, 2, 25, 25);
        x += 25;
    };
    add(mNew);
    add(mOpen);
    add(mSave);
    add(mSaveAs);
    auto* groove = new QFrame(m_toolBar);
    groove->setObjectName(QStringLiteral("ToolSeparator"));
    groove->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    groove->setGeometry(x, 2, 12, 25);
    x += 12;
    add(mAboutPrg);
    add(mHelp);
}

void TForm1::createPanels()
{
    // The game's faces and voices: those beside the profile shown, else those
    // of the game last chosen; none for the template shown at start-up, so
    // starting reads nothing of a game (drops are taken once start-up is over).
    ui::Document& doc = m_document->doc();
    doc.GameData = [this] {
        return m_dropsRegistered ? imp::gameDataFolder(m_document->shownPath(), m_gameDir)
                                 : QString();
    };
    doc.Note = [this](const QString& note) { Status->addNote(note); };
    m_pages = new ui::ProfilePages(m_client, doc);
}

void TForm1::createStatusBar()
{
    // The bar spans the client width with a flat line on all four sides; its
    // single pane starts at the bar's left edge and leaves the last column.
    auto* bar = new ui::LinedFrame(ui::LinedFrame::AllSides, m_client);
    bar->setObjectName(QStringLiteral("StatusBar"));
    bar->setGeometry(0, ClientHeight - 19, ClientWidth, 19);
    Status = new ui::StatusPane(bar);
    Status->setGeometry(0, 0, ClientWidth - 1, 19);
    // The game check's sign, at the pane's right end; shown only while the
    // profile holds a value that breaks the game.
    m_gameSign = new ui::GameCheckSign(bar);
    m_gameSign->setGeometry(ClientWidth - 21, 1, 19, 17);
}

void TForm1::createDocument()
{
    m_document = new ui::OpenDocument(this, mUndo, mRedo);
    ui::OpenDocument::Hooks& hooks = m_document->hooks;
    hooks.showInPanels = [this](const QString& path, const QStringList& names) {
        m_pages->showDocument(path, names);
    };
    hooks.showModified = [this](bool modified) { showModified(modified); };
    hooks.showCaption = [this](const QString& caption) { Status->showCaption(caption); };
    hooks.checkFields = [this] { m_pages->checkFields(); };
    hooks.saveAs = [this] { m_files->saveAs(); };
    hooks.showSource = [this] {
        m_pages->showSourceLimits(*m_document);
        // Moving a character to and from IMP.dat is for a save's character.
        const bool save = m_document->source().isSaveSlot() && m_document->saveGame();
        mExportImp->setEnabled(save);
        mImportImp->setEnabled(save);
    };
}

void TForm1::createCommands()
{
    m_text = new ui::TextCommands(this);
    m_text->saved = [this] { return m_document->savedImage(); };
    m_text->apply = [this](const imp::ImpBuf& image, const QString& label) {
        m_document->applyImage(image, label);
    };
    m_text->names = [this] {
        return imp::namesForProfile(m_document->profilePath(), m_document->AppDir());
    };
    m_text->catalogSize = [this] {
        return static_cast<int>(m_pages->inventory->catalog()->names().size());
    };
    m_text->workDir = [this] { return m_document->WorkDir(); };
    m_files = new ui::FileCommands(this, *m_document, *m_text, m_gameDir);
    m_games = new ui::GameCommands(this, *m_document, *m_files, m_gameDir);
    m_backups = new ui::BackupsView(this, *m_document);
    m_gameCheck = new ui::GameCheckViews(this, *m_document->gameCheck(), m_gameSign,
                                         {m_pages->PageControl, m_pages->Tab1, m_pages->Tab2,
                                          m_pages->identity, m_pages->inventory});
    // The slots' markers, once there are slots to mark.
    m_pages->inventory->onMade = [this] {
        m_gameCheck->slotsMade();
        m_pages->slotsMade();
    };
}

TForm2* TForm1::aboutBox()
{
    // Made on first use: hidden until then, it would only add its fonts and
    // picture to the start-up time.
    if (!m_about)
        m_about = new TForm2(this);
    return m_about;
}

void TForm1::showModified(bool modified)
{
    Status->setEnabled(modified);
    mSave->setEnabled(modified);
}
