/*
 * Lists the findings of the check against the game in a tool window, beside pages showing the same
 * profile from other sides. setFindings() replaces the stored findings and rebuilds the lines in
 * the same order, so a line's row is the index of its finding; current() relies on that, and the
 * buttons and activation go through it. The window changes no profile itself: it hands the finding
 * to onChoose or onFix, and the owner later passes new results to setFindings() and setProfile().
 * showBeside() sizes and places the window.
 */
#include "gamechecklist.h"

#include "creationview.h"
#include "hiringview.h"
#include "quizview.h"

#include <QApplication>
#include <QClipboard>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace ui {

namespace {

QIcon severityIcon(imp::GameSeverity severity)
{
    return qApp->style()->standardIcon(severity == imp::GameSeverity::Warning
                                           ? QStyle::SP_MessageBoxWarning
                                           : QStyle::SP_MessageBoxInformation);
}

// The finding's text behind its caption: the field has its own column.
QString behindCaption(const imp::GameFinding& f)
{
    // The tree shows the caption in its own column, so it is cut here only when the text really
    // starts with it; other texts stay whole.
    const QString caption = imp::gameFieldCaption(f.field, f.slot);
    return f.text.startsWith(caption) ? f.text.mid(caption.size()).trimmed() : f.text;
}

} // namespace

GameCheckList::GameCheckList(QWidget* mainWindow) : QWidget(mainWindow, Qt::Tool)
{
    setObjectName(QStringLiteral("GameCheckList"));
    setWindowTitle(QString::fromUtf8("Проверка для игры"));
    setAccessibleName(windowTitle());
    setAccessibleDescription(
        QString::fromUtf8("Что игра сделает с профилем: по строке на каждое замечание"));
    // Must come before createButtons(), which adds its row to the layout made here.
    createLines();
    createButtons();
    resize(640, 260);
}

void GameCheckList::createLines()
{
    auto* layout = new QVBoxLayout(this);
    m_summary = new QLabel(this);
    m_summary->setObjectName(QStringLiteral("GameCheckSummary"));
    layout->addWidget(m_summary);

    m_lines = new QTreeWidget(this);
    m_lines->setObjectName(QStringLiteral("GameCheckLines"));
    m_lines->setAccessibleName(QString::fromUtf8("Замечания для игры"));
    m_lines->setRootIsDecorated(false);
    m_lines->setAllColumnsShowFocus(true);
    m_lines->setWordWrap(true);
    m_lines->setHeaderLabels({QString::fromUtf8("Важность"), QString::fromUtf8("Поле"),
                              QString::fromUtf8("Что сделает игра"),
                              QString::fromUtf8("Исправление")});
    m_lines->header()->setSectionResizeMode(2, QHeaderView::Stretch);
    m_lines->header()->setSectionResizeMode(3, QHeaderView::ResizeToContents);
    // A stretching last section would override the fix column's ResizeToContents and take the
    // spare width meant for column 2.
    m_lines->header()->setStretchLastSection(false);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("GameCheckPages"));
    m_pages->addTab(m_lines, QString::fromUtf8("Замечания"));
    m_hiring = new HiringView(this);
    m_pages->addTab(m_hiring, QString::fromUtf8("Как игра разложит снаряжение"));
    m_creation = new CreationView(this);
    m_pages->addTab(m_creation, QString::fromUtf8("Как при создании в игре"));
    m_quiz = new QuizView(this);
    m_pages->addTab(m_quiz, QString::fromUtf8("Как получить в игре"));
    layout->addWidget(m_pages);
    // Activation also makes the line current, so current() gives its finding. The callback is
    // tested because calling an empty std::function throws.
    connect(m_lines, &QTreeWidget::itemActivated, this, [this] {
        if (const imp::GameFinding* f = current(); f && onChoose)
            onChoose(*f);
    });
    connect(m_lines, &QTreeWidget::currentItemChanged, this, &GameCheckList::updateButtons);
}

void GameCheckList::createButtons()
{
    auto* row = new QHBoxLayout;
    // The cast is unchecked: it holds as long as createLines() installs a QVBoxLayout.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    m_fix = new QPushButton(QString::fromUtf8("Исправить"), this);
    m_fix->setObjectName(QStringLiteral("GameCheckFix"));
    m_fix->setAccessibleDescription(
        QString::fromUtf8("Ставит в поле выбранной строки значение, которое даёт сама игра"));
    m_copy = new QPushButton(QString::fromUtf8("Копировать"), this);
    m_copy->setObjectName(QStringLiteral("GameCheckCopy"));
    m_copy->setAccessibleDescription(
        QString::fromUtf8("Копирует весь список замечаний в буфер обмена как текст"));
    m_close = new QPushButton(QString::fromUtf8("Закрыть"), this);
    m_close->setObjectName(QStringLiteral("GameCheckClose"));
    row->addWidget(m_fix);
    row->addStretch();
    row->addWidget(m_copy);
    row->addWidget(m_close);
    connect(m_fix, &QPushButton::clicked, this, [this] {
        if (const imp::GameFinding* f = current(); f && f->fix.available() && onFix)
            onFix(*f);
    });
    connect(m_copy, &QPushButton::clicked, this,
            [this] { QApplication::clipboard()->setText(imp::gameReport(m_findings)); });
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
}

void GameCheckList::setFindings(QList<imp::GameFinding> findings)
{
    // The line the user is on stays chosen while its field is still flagged.
    const int keptRow = m_lines->currentIndex().row();
    // Taken from the old findings before they are replaced. The caption identifies the field,
    // since a row shifts when findings above it go: a field on row 2 may come back on row 0.
    const QString keptCaption =
        keptRow >= 0 && keptRow < m_findings.size()
            ? imp::gameFieldCaption(m_findings[keptRow].field, m_findings[keptRow].slot)
            : QString();
    m_findings = std::move(findings);
    m_lines->clear();
    int warnings = 0;
    // Without a match the first line is chosen; -1 means there is no line to choose.
    int chosen = m_findings.isEmpty() ? -1 : 0;
    for (int i = 0; i < m_findings.size(); ++i) {
        const imp::GameFinding& f = m_findings[i];
        // The comparison adds 1 for a warning; the summary gets the others by subtraction, so 5
        // findings with 2 warnings read 2 and 3.
        warnings += f.severity == imp::GameSeverity::Warning;
        const QString caption = imp::gameFieldCaption(f.field, f.slot);
        if (caption == keptCaption)
            chosen = i;
        // Built with the tree as parent, the item is appended, which keeps row i on finding i. The
        // texts follow the order of the header labels.
        auto* line = new QTreeWidgetItem(
            m_lines, {imp::gameSeverityName(f.severity), caption, behindCaption(f), f.fix.label});
        line->setIcon(0, severityIcon(f.severity));
        line->setToolTip(2, f.text);
    }
    if (chosen >= 0)
        m_lines->setCurrentItem(m_lines->topLevelItem(chosen));
    m_lines->resizeColumnToContents(0);
    m_lines->resizeColumnToContents(1);
    m_summary->setText(m_findings.isEmpty()
                           ? QString::fromUtf8("Замечаний нет: игра примет профиль таким, как "
                                               "он есть.")
                           : QString::fromUtf8("Опасно: %1, замечаний: %2")
                                 .arg(warnings)
                                 .arg(m_findings.size() - warnings));
    m_copy->setEnabled(!m_findings.isEmpty());
    // Needed for an empty list too, where no line is made current and the fix button must go grey.
    updateButtons();
}

void GameCheckList::setProfile(const imp::ImpBuf& image, const QStringList& names)
{
    m_hiring->setProfile(image, names);
    m_creation->setProfile(image);
    m_quiz->setProfile(image);
}

// The pointer leads into m_findings and is good only until the next setFindings(). The row is -1
// with no current line; the upper bound also covers signals arriving while the lines are being
// rebuilt.
const imp::GameFinding* GameCheckList::current() const
{
    const int row = m_lines->currentIndex().row();
    return row >= 0 && row < m_findings.size() ? &m_findings[row] : nullptr;
}

void GameCheckList::updateButtons()
{
    const imp::GameFinding* f = current();
    m_fix->setEnabled(f && f->fix.available());
    // The button carries the fix's own label, so the user reads what it will do before pressing;
    // without a fix it returns to the plain word.
    m_fix->setText(f && f->fix.available() ? f->fix.label : QString::fromUtf8("Исправить"));
}

QSize GameCheckList::fittingSize() const
{
    // Every column as wide as its longest text, the list's frame, its scroll
    // bar and the window's margins around them; at least the size it is made with.
    const QAbstractItemView* view = m_lines; // where the column's hint is public
    int columns = 0;
    for (int column = 0; column < m_lines->columnCount(); ++column)
        columns +=
            qMax(view->sizeHintForColumn(column), m_lines->header()->sectionSizeHint(column));
    const QMargins margins = layout()->contentsMargins();
    const int width = columns + 2 * m_lines->frameWidth() +
                      m_lines->verticalScrollBar()->sizeHint().width() + margins.left() +
                      margins.right();
    return QSize(width, sizeHint().height()).expandedTo(QSize(640, 260));
}

void GameCheckList::showBeside()
{
    // Right of the main window where the screen has room, else left of it,
    // else over its right edge; always inside the screen.
    const QWidget* main = parentWidget();
    const QRect frame = main->frameGeometry();
    const QScreen* screen = main->screen();
    const QRect room =
        screen ? screen->availableGeometry() : QRect(frame.topLeft(), QSize(4096, 4096));
    // An open window keeps the size the user gave it; only a hidden one is fitted to its texts.
    const QSize wanted = isVisible() ? this->size() : fittingSize();
    // The frame the window manager adds, as it adds it to the main window.
    const QSize frameExtra = frame.size() - main->size();
    // resize() counts without the frame, so the frame's share is taken off the room first.
    const QSize size(qMin(wanted.width(), room.width() - frameExtra.width()),
                     qMin(wanted.height(), room.height() - frameExtra.height()));
    const QSize outer = size + frameExtra;
    // QRect::right() is left + width - 1, hence the + 1 here and below. On a screen 0 to 1919 with
    // an outer width of 660, a main window at 100, 800 wide, gives x = 900, which fits. One at 700
    // gives 1500, too far, so x = 700 - 660 = 40. One at 300, 1300 wide, fits on neither side and
    // gives 1920 - 660 = 1260.
    int x = frame.right() + 1;
    if (x + outer.width() > room.right() + 1)
        x = frame.left() - outer.width();
    if (x < room.left())
        x = room.right() + 1 - outer.width();
    // Level with the main window's top, moved up if the bottom would leave the screen. The height
    // limit above keeps the upper bound from falling below the lower one, as qBound() requires.
    const int y = qBound(room.top(), frame.top(), room.bottom() + 1 - outer.height());
    resize(size);
    move(x, y); // the frame's corner
    show();
    // show() alone does nothing for a window already open behind others.
    raise();
    activateWindow();
}

} // namespace ui
