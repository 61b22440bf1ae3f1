#pragma once
// The portrait and the group "Внешность": names, sex and build, portrait and
// voice numbers, the voice button and the four palette names. Each user choice
// is written into the profile's bytes at once and marks the document modified;
// showDocument() shows the bytes and runs none of the user's handlers.
#include "editstate.h"
#include "facesource.h"
#include "fieldtable.h"
#include <QObject>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

namespace ui {

struct Document;
class CheckBox;
class DropDownList;
class RadioButton;
class VoicePlayer;

class IdentityPanel : public QObject {
    Q_OBJECT
public:
    IdentityPanel(QWidget* page, Document& doc);

    // Shows every control's value from the profile's bytes.
    void showDocument();
    // Shows the portrait for the current body type and the number in PictBox.
    void LoadFace();
    void IzmExecute();

    // The voice sample or portrait file for a body type and number.
    QString assetPath(int number, const QString& extension) const;
    // Where the portraits and voices shown come from.
    FaceSource& faces() { return m_faces; }
    // Opens the portrait picker for the sex shown (not blocking).
    void openGallery();

    QLabel* Face;
    QGroupBox* Group;
    QLineEdit* FullName;
    QLineEdit* ShortName;
    RadioButton* SexM;
    CheckBox* BigCheck;
    CheckBox* OneHandCheck;
    RadioButton* SexF;
    DropDownList* PictBox;
    QPushButton* Gallery;
    DropDownList* VoiceBox;
    QPushButton* PlayVoice;
    DropDownList* HeadBox;
    DropDownList* SkinBox;
    DropDownList* VestBox;
    DropDownList* PantsBox;
    VoicePlayer* Player;

private:
    void SexMClick();
    void SexFClick();
    void BigCheckClick();
    void OneHandCheckClick();
    void PictBoxSelect();
    void VoiceBoxSelect();
    void PlayVoiceClick();
    void FullNameChange();
    void ShortNameChange();
    void choosePortrait(int number);
    void note(const QString& text);

    using PaletteSetter = void (imp::EditState::*)(const QByteArray&);
    DropDownList* paletteBox(imp::FieldId field, int top, int labelLeft, PaletteSetter store);

    Document& m_doc;
    FaceSource m_faces;
};

} // namespace ui
