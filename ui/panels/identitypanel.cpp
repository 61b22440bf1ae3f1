/*
 * Builds the controls for a character's names, sex, build, portrait, voice and palettes, and keeps
 * them in step with the profile's bytes. User actions run handlers that write through EditState
 * and then call SetChanged, while showDocument carries the bytes the other way without those
 * handlers. Portraits and voices come from one FaceSource, which picks between game and editor
 * files by the sex in the stored body type and the number in the list. The body type must
 * therefore be stored, and the list set, before LoadFace runs.
 */
#include "identitypanel.h"

#include "checkcontrols.h"
#include "cp1251.h"
#include "document.h"
#include "dropdownlist.h"
#include "fieldtable.h"
#include "fonts.h"
#include "gamepaths.h"
#include "handler.h"
#include "imagelist.h"
#include "impbuf.h"
#include "portraitgallery.h"
#include "prompt.h"
#include "singleline.h"
#include "voiceplayer.h"
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QValidator>
#include <algorithm>

namespace ui {
namespace {

// numbers(3) gives "1", "2", "3", so the entry at position p reads p + 1; choosePortrait relies on
// this.
QStringList numbers(int last)
{
    QStringList items;
    for (int i = 1; i <= last; ++i)
        items << QString::number(i);
    return items;
}

QLabel* label(QWidget* parent, imp::FieldId field, int left, int top, QWidget* buddy)
{
    auto* result = new QLabel(imp::fieldLabel(field), parent);
    result->adjustSize();
    result->move(left, top);
    result->setBuddy(buddy);
    return result;
}

// A list showing its first entry, as laid out.
DropDownList* list(QWidget* parent, const char* name, QRect geometry, const QStringList& items)
{
    auto* box = new DropDownList(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(geometry);
    box->setEntries(items);
    box->setPosition(0);
    return box;
}

// A name holds only characters that the profile stores, one byte each, and no
// zero, which would end the name in the file: what the field shows is what is
// saved, and its length limit counts bytes.
bool isStorableName(const QString& text)
{
    // An empty name passes, since there is no character to object to, so the field can be cleared.
    return std::all_of(text.cbegin(), text.cend(),
                       [](QChar c) { return !c.isNull() && imp::cp1251::hasByte(c); });
}

class NameValidator : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int& /*pos*/) const override
    {
        // Intermediate is not used: a bad character cannot be mended by typing more, so the edit
        // is turned down at once.
        return isStorableName(input) ? Acceptable : Invalid;
    }
};

// Any edit that would bring in another character is refused whole, with a
// beep, as the number fields refuse letters. A pasted text, once taken as one
// line, is kept or refused entire: silently dropping some of its characters
// would save a name the user never wrote.
void holdStorableText(QLineEdit* name)
{
    keepOnOneLine(name);
    // The field is the validator's parent and deletes it along with itself.
    name->setValidator(new NameValidator(name));
    // Also emitted for a key beyond the length limit, which stays silent;
    // only a refused character still stands in the text when it comes.
    QObject::connect(name, &QLineEdit::inputRejected, name, [name] {
        if (!isStorableName(name->text()))
            beep();
    });
}

// A radio button or check box, as laid out.
template <typename Button>
Button* button(QWidget* parent, const QString& text, const char* name, QRect geometry)
{
    auto* b = new Button(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(geometry);
    return b;
}

// A name's field, its label 16 pixels above it.
QLineEdit* nameField(QWidget* parent, const char* name, imp::FieldId field, QRect geometry,
                     int limit)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::fromLatin1(name));
    edit->setGeometry(geometry);
    edit->setMaxLength(limit);
    holdStorableText(edit);
    // For a field at top 38 the label stands at 22.
    label(parent, field, geometry.left(), geometry.top() - 16, edit);
    return edit;
}

} // namespace

IdentityPanel::IdentityPanel(QWidget* page, Document& doc) : QObject(page), m_doc(doc)
{
    setObjectName(QStringLiteral("IdentityPanel"));

    Face = new QLabel(page);
    Face->setObjectName(QStringLiteral("Face"));
    Face->setGeometry(51, 47, 106, 122);
    Face->setAlignment(Qt::AlignLeft | Qt::AlignTop); // natural size, cut at the edges
    Face->setAccessibleName(imp::fieldCaption(imp::FieldId::Portrait));

    Group = new QGroupBox(QString::fromUtf8("Внешность"), page);
    Group->setObjectName(QStringLiteral("AppearanceGroup"));
    Group->setGeometry(209, 12, 178, 355);
    Group->setFont(uiFont(13, true));
    auto* inner = new QWidget(Group); // children keep the 11-pixel font
    inner->setGeometry(0, 0, 178, 355);
    inner->setFont(uiFont(11));

    FullName =
        nameField(inner, "FullName", imp::FieldId::FullName, {10, 38, 160, 21}, imp::FullNameLimit);
    ShortName = nameField(inner, "ShortName", imp::FieldId::ShortName, {10, 81, 90, 21},
                          imp::ShortNameLimit);

    SexM = button<RadioButton>(inner, QString::fromUtf8("Мужчина"), "SexM", {10, 107, 115, 17});
    SexM->setChecked(true);
    BigCheck = button<CheckBox>(inner, QString::fromUtf8("Качок"), "BigCheck", {28, 127, 55, 17});
    OneHandCheck = button<CheckBox>(inner, imp::fieldCaption(imp::FieldId::OneHand), "OneHandCheck",
                                    {92, 127, 75, 17});
    // One-hand use depends on the big build, and BigCheck starts unticked, so this box starts
    // disabled.
    OneHandCheck->setEnabled(false);
    SexF = button<RadioButton>(inner, QString::fromUtf8("Женщина"), "SexF", {10, 150, 115, 17});

    PictBox = list(inner, "PictBox", QRect(58, 178, 45, 21), numbers(8));
    label(inner, imp::FieldId::Portrait, 9, 181, PictBox);
    // Beside the list, so Tab reaches it right after the list.
    Gallery = new QPushButton(QString::fromUtf8("…"), inner);
    Gallery->setObjectName(QStringLiteral("Gallery"));
    Gallery->setGeometry(120, 177, 30, 23);
    Gallery->setAccessibleName(QString::fromUtf8("Выбрать портрет по картинкам"));
    Gallery->setToolTip(Gallery->accessibleName());
    VoiceBox = list(inner, "VoiceBox", QRect(58, 205, 45, 21), numbers(3));
    label(inner, imp::FieldId::Voice, 17, 208, VoiceBox);

    PlayVoice = new QPushButton(inner);
    PlayVoice->setObjectName(QStringLiteral("PlayVoice"));
    PlayVoice->setGeometry(120, 203, 30, 24);
    PlayVoice->setIcon(ImageList::icon(ImageList::VoicePicture, ImageList::VoiceGrey));
    PlayVoice->setAccessibleName(QString::fromUtf8("Прослушать голос"));

    // FullName must exist by now, because paletteBox takes the parent of its widgets from it.
    HeadBox = paletteBox(imp::FieldId::Head, 236, 11, &imp::EditState::setHeadText);
    SkinBox = paletteBox(imp::FieldId::Skin, 265, 20, &imp::EditState::setSkinText);
    VestBox = paletteBox(imp::FieldId::Vest, 294, 14, &imp::EditState::setVestText);
    PantsBox = paletteBox(imp::FieldId::Pants, 324, 13, &imp::EditState::setPantsText);

    Player = new VoicePlayer(this);
    Player->setObjectName(QStringLiteral("Player"));

    // The handlers below are attached after the controls have their starting values, so setting
    // those values does not write into the document.
    connect(FullName, &QLineEdit::textChanged, this, &IdentityPanel::FullNameChange);
    connect(ShortName, &QLineEdit::textChanged, this, &IdentityPanel::ShortNameChange);
    SexM->onClick = [this] { SexMClick(); };
    SexF->onClick = [this] { SexFClick(); };
    BigCheck->onClick = [this] { BigCheckClick(); };
    OneHandCheck->onClick = [this] { OneHandCheckClick(); };
    PictBox->onSelect = [this] { PictBoxSelect(); };
    VoiceBox->onSelect = [this] { VoiceBoxSelect(); };
    connect(PlayVoice, &QPushButton::clicked, this, &IdentityPanel::PlayVoiceClick);
    connect(Gallery, &QPushButton::clicked, this, &IdentityPanel::openGallery);
}

DropDownList* IdentityPanel::paletteBox(imp::FieldId field, int top, int labelLeft,
                                        PaletteSetter store)
{
    QWidget* inner = FullName->parentWidget();
    // Kept in a local variable because list receives a bare pointer into these bytes.
    const QByteArray name = imp::fieldControl(field).toLatin1();
    DropDownList* box =
        list(inner, name.constData(), QRect(57, top, 114, 21), imp::paletteNames(field));
    // The label sits 3 pixels below the box's top to line up with the text inside it.
    label(inner, field, labelLeft, top + 3, box);
    // The chosen name is the palette name stored in the profile.
    box->onSelect = [this, box, store] {
        (m_doc.EditState.*store)(imp::cp1251::fromUnicode(box->shownText()));
        m_doc.SetChanged();
    };
    return box;
}

void IdentityPanel::showDocument()
{
    // The game's pictures and voices follow the profile shown.
    m_faces.setDataFolder(m_doc.GameData ? m_doc.GameData() : QString());
    const imp::EditState& st = m_doc.EditState;
    // The one body byte decides three controls: the sex buttons, BigCheck, and whether
    // OneHandCheck may be used.
    const std::uint8_t body = st.BodyType();
    // Body 2 is shown as big just like 1, although ticking BigCheck writes 1.
    const bool big = body == 1 || body == 2;
    const bool female = imp::isFemale(body);
    (female ? SexF : SexM)->showChecked(true);
    BigCheck->showChecked(big && !female);
    BigCheck->setEnabled(!female);
    // A stored 3 shows as ticked only together with a big body; with another body the box stays
    // unticked and disabled, whatever the byte holds.
    OneHandCheck->showChecked(big && st.OneHand() == 3);
    OneHandCheck->setEnabled(big);

    // Must come before LoadFace, which takes the portrait number from this list and not from the
    // profile.
    PictBox->setShownText(QString::number(st.PictNo()));
    LoadFace();
    VoiceBox->setShownText(QString::number(st.VoiceNo()));

    // setText emits textChanged, which would write the name back and mark an untouched document
    // modified. Both blockers hold until the function returns.
    const QSignalBlocker fullName(FullName);
    FullName->setText(imp::cp1251::toUnicode(st.FullNameText()));
    const QSignalBlocker shortName(ShortName);
    ShortName->setText(imp::cp1251::toUnicode(st.ShortNameText()));

    HeadBox->setShownText(imp::cp1251::toUnicode(st.HeadText()));
    SkinBox->setShownText(imp::cp1251::toUnicode(st.SkinText()));
    VestBox->setShownText(imp::cp1251::toUnicode(st.VestText()));
    PantsBox->setShownText(imp::cp1251::toUnicode(st.PantsText()));
}

void IdentityPanel::FullNameChange()
{
    // Runs at each change of the text, not on leaving the field. The validator keeps out
    // characters without a cp1251 byte, so typed names convert without loss.
    m_doc.EditState.setFullNameText(imp::cp1251::fromUnicode(FullName->text()));
    IzmExecute();
}

void IdentityPanel::ShortNameChange()
{
    m_doc.EditState.setShortNameText(imp::cp1251::fromUnicode(ShortName->text()));
    IzmExecute();
}

// SetChanged is called without a test, unlike GameData and Note, so it must be set before the user
// can edit: calling an empty std::function throws.
void IdentityPanel::IzmExecute() { m_doc.SetChanged(); }

QString IdentityPanel::assetPath(int number, const QString& extension) const
{
    // The sex comes from the stored body type, not from the radio buttons. A female body with
    // number 2 and ".jpg" gives f2.jpg.
    const QString letter =
        imp::isFemale(m_doc.EditState.BodyType()) ? QStringLiteral("f") : QStringLiteral("m");
    return imp::ownFile(m_doc.AppDir, letter + QString::number(number) + extension);
}

void IdentityPanel::note(const QString& text)
{
    // Callers pass their note on unchecked, so an empty one is dropped here, as is any note while
    // the document has no receiver.
    if (!text.isEmpty() && m_doc.Note)
        m_doc.Note(text);
}

void IdentityPanel::LoadFace()
{
    // Text that is no number becomes 0, which FaceSource does not look for among the game's files.
    const int number = PictBox->shownText().toInt();
    // Handed over at each use, so a folder put into the document after this panel was built still
    // counts.
    m_faces.setAppDir(m_doc.AppDir);
    const FaceSource::Picture picture =
        m_faces.portrait(imp::isFemale(m_doc.EditState.BodyType()), number);
    note(picture.note);
    if (!picture.error.isEmpty()) {
        // Leaving here keeps both the earlier picture and its description, so the two still agree.
        Prompt::error(Face->window(), picture.error);
        return;
    }
    if (picture.image.isNull())
        return; // the previous picture stays
    Face->setPixmap(QPixmap::fromImage(picture.image));
    // A screen reader hears which portrait the picture shows, and whose it is.
    Face->setAccessibleDescription(imp::fieldCaption(imp::FieldId::Portrait) +
                                   QStringLiteral(" %1, ").arg(number) +
                                   (picture.fromGame ? QString::fromUtf8("картинка из игры")
                                                     : QString::fromUtf8("рисунок редактора")));
}

void IdentityPanel::openGallery()
{
    m_faces.setAppDir(m_doc.AppDir);
    // The lambda sends the gallery's notes down the same path as the panel's own, to the
    // document's Note.
    auto* gallery = new PortraitGallery(
        Face->window(), m_faces, imp::isFemale(m_doc.EditState.BodyType()),
        PictBox->shownText().toInt(), [this](const QString& text) { note(text); });
    // Each opening makes a new gallery that deletes itself when closed, so no pointer to it is
    // kept.
    gallery->setAttribute(Qt::WA_DeleteOnClose);
    connect(gallery, &PortraitGallery::chosen, this, &IdentityPanel::choosePortrait);
    // Returns at once; the choice arrives later through the chosen signal.
    gallery->open();
}

void IdentityPanel::choosePortrait(int number)
{
    // As a pick from the list: the list's own handler, so the history sees
    // the user's choice.
    if (PictBox->position() == number - 1)
        return;
    PictBox->setPosition(number - 1);
    // Leads to PictBoxSelect, which stores the number, loads the face and marks the change.
    runHandler(PictBox, PictBox->onSelect);
}

void IdentityPanel::SexFClick()
{
    // A female body has neither the big build nor one-hand use, so both boxes are cleared and
    // locked, and the stored one-hand value is zeroed below.
    BigCheck->showChecked(false);
    BigCheck->setEnabled(false);
    OneHandCheck->showChecked(false);
    OneHandCheck->setEnabled(false);
    m_doc.EditState.setBodyType(3);
    m_doc.EditState.setOneHand(0);
    // The game takes the character's sex from its own byte, not from the body.
    m_doc.EditState.setSex(1);
    // Comes after setBodyType, because LoadFace reads the sex from the stored body: the same
    // number now means the other sex's portrait.
    LoadFace();
    m_doc.SetChanged();
}

void IdentityPanel::SexMClick()
{
    m_doc.EditState.setBodyType(0);
    m_doc.EditState.setSex(0);
    // OneHandCheck is not unlocked here; that waits for BigCheckClick.
    BigCheck->setEnabled(true);
    // The body is already 0 here, so the male portrait is looked up.
    LoadFace();
    m_doc.SetChanged();
}

void IdentityPanel::BigCheckClick()
{
    // This box is disabled for women, so both branches store a male body, and the portrait need
    // not be loaded again.
    if (BigCheck->isChecked()) {
        m_doc.EditState.setBodyType(1);
        OneHandCheck->setEnabled(true);
    } else {
        // One-hand use cannot outlast the big build, so the box and its stored value are cleared
        // together with it.
        OneHandCheck->showChecked(false);
        OneHandCheck->setEnabled(false);
        m_doc.EditState.setBodyType(0);
        m_doc.EditState.setOneHand(0);
    }
    m_doc.SetChanged();
}

void IdentityPanel::OneHandCheckClick()
{
    // Writes the same 3 that showDocument tests for; any other stored value shows as unticked.
    m_doc.EditState.setOneHand(OneHandCheck->isChecked() ? 3 : 0);
    m_doc.SetChanged();
}

void IdentityPanel::PictBoxSelect()
{
    // The list offers 1..8, so the number fits the byte. It is stored as shown, counting from 1,
    // not as a list position.
    m_doc.EditState.setPictNo(static_cast<std::uint8_t>(PictBox->shownText().toInt()));
    LoadFace();
    m_doc.SetChanged();
}

void IdentityPanel::VoiceBoxSelect()
{
    // Choosing a voice only stores it; the sample is heard on pressing PlayVoice.
    m_doc.EditState.setVoiceNo(static_cast<std::uint8_t>(VoiceBox->shownText().toInt()));
    m_doc.SetChanged();
}

void IdentityPanel::PlayVoiceClick()
{
    m_faces.setAppDir(m_doc.AppDir);
    // Needs no stored voice number: the list's text is used, together with the sex from the stored
    // body.
    const FaceSource::Sample sample =
        m_faces.voice(imp::isFemale(m_doc.EditState.BodyType()), VoiceBox->shownText().toInt());
    note(sample.note);
    QString error;
    bool playing = false;
    if (sample.fromGame) {
        // The game's bytes are tried first. If they do not play, a note gives the reason and the
        // editor's sample is tried below.
        playing = Player->playData(sample.gameBytes, &error);
        if (!playing)
            note(m_faces.sampleRefused(sample, error));
    }
    if (!playing) {
        // Neither source has anything to play, so the button does nothing more; a note about the
        // game's file may already have been given.
        if (sample.ownPath.isEmpty())
            return;
        if (!Player->play(sample.ownPath, &error)) {
            Prompt::error(PlayVoice->window(), error);
            return;
        }
    }
    // Reached only when a sample was accepted for playing. Without an output device it would be
    // silent for no visible reason, so the status line says so, once and not at each press.
    if (!Player->hasOutput())
        note(m_faces.once(QString::fromUtf8("Голос не слышен: нет устройства вывода звука.")));
}

} // namespace ui
