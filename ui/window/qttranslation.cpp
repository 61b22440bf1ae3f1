#include "qttranslation.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <utility>

namespace ui {

namespace {

// The file dialogs' type column names folders and drives through a context
// that Qt 6 introduced and that the Russian translation of Qt 6.4 does not
// have yet; without these few words it would read "Folder".
class FileTypeNames : public QTranslator {
public:
    using QTranslator::QTranslator;

    bool isEmpty() const override { return false; }

    QString translate(const char* context, const char* source, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return {};
        static const std::pair<const char*, const char*> names[] = {
            {"Drive", "Диск"},
            {"Folder", "Папка"},
            {"Shortcut", "Ярлык"},
            {"Unknown", "Неизвестно"},
        };
        for (const auto& [english, russian] : names) {
            if (qstrcmp(source, english) == 0)
                return QString::fromUtf8(russian);
        }
        return {};
    }
};

} // namespace

bool loadQtTranslation(QCoreApplication& app, const QString& folder)
{
    // Only qtbase: it holds every text the editor's widgets draw. Naming the
    // file exactly spares the locale fallback search at start-up.
    auto* translator = new QTranslator(&app);
    const QString from =
        folder.isEmpty() ? QLibraryInfo::path(QLibraryInfo::TranslationsPath) : folder;
    if (!translator->load(QStringLiteral("qtbase_ru"), from)) {
        delete translator;
        return false;
    }
    // Translators installed later are asked first; this one answers only the
    // file type names, everything else falls through to qtbase.
    return QCoreApplication::installTranslator(translator) &&
           QCoreApplication::installTranslator(new FileTypeNames(&app));
}

} // namespace ui
