/*
 * Turns a path the user named into the end of a sentence saying why it cannot be used, or an empty
 * string when nothing stops it. Problem runs its own checks in a fixed order. LoadFirmware leaves
 * the checks to CUploadFile::Load and maps each outcome to the same wording.
 */
#include "filecheck.h"

#include <QFile>
#include <QFileInfo>

#include "uploadfile.h"

QString CFileCheck::Problem(const QString &path, qint64 maxBytes, const QString &tooLarge,
                            bool mayBeEmpty)
{
    const QFileInfo info(path);
    QFile file(path);
    if (!info.exists())
        return tr("does not exist");
    if (!info.isFile())
        return tr("is not a file");
    // Why, in the system's words: only the user can mend it.
    if (!file.open(QIODevice::ReadOnly))
        return tr("cannot be read (%1)").arg(file.errorString());
    // Checks run in order, so an empty file that also cannot be opened is reported as unreadable.
    // An empty file passes when mayBeEmpty is true.
    if (!mayBeEmpty && info.size() <= 0)
        return tr("is empty");
    // A size of exactly maxBytes passes. Anything larger returns the caller's own tooLarge text
    // unchanged.
    if (info.size() > maxBytes)
        return tooLarge;
    return {};
}

std::shared_ptr<const CUploadFile> CFileCheck::LoadFirmware(const QString &path, QString *problem)
{
    // If Load leaves outcome untouched, the Unreadable case below applies. The image is returned
    // as Load gave it in every case.
    CUploadFile::ELoad outcome = CUploadFile::ELoad::Unreadable;
    QString reason;
    std::shared_ptr<const CUploadFile> image = CUploadFile::Load(path, &outcome, &reason);
    switch (outcome) {
    case CUploadFile::ELoad::Loaded:
        problem->clear();
        break;
    case CUploadFile::ELoad::Missing:
        *problem = tr("does not exist");
        break;
    case CUploadFile::ELoad::NotAFile:
        *problem = tr("is not a file");
        break;
    case CUploadFile::ELoad::Empty:
        *problem = tr("is empty");
        break;
    case CUploadFile::ELoad::TooLarge:
        *problem = tr("is too large (2 GiB or more)");
        break;
    case CUploadFile::ELoad::Unreadable:
        // Why, in the system's words: only the user can mend it.
        *problem = reason.isEmpty() ? tr("cannot be read") : tr("cannot be read (%1)").arg(reason);
        break;
    }
    return image;
}
