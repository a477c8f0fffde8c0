/*
 * Finds, deletes and writes files by way of POSIX calls and std::filesystem, and reads a few facts
 * about the program and its libraries. Searches split a mask into folder and last part and pass
 * through MatchingNames; listing, existence test and deletion thus agree on what matches. Writes
 * go through WriteToTXT, which locks the file before it touches the content. Its failures surface
 * as exceptions, except in WriteLog, which swallows them.
 */
#include "fiscal/util/fis_util_file.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/util/fis_util_hex.h"
#include "fiscal/util/fis_util_text.h"
#include "fiscal/core/text_trim.h"

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace FisUtil {

namespace {

constexpr QChar kPathDelim = u'/';

fs::path ToPath(const QString &s) { return fs::path(s.toStdString()); }

// The folder part of a path, delimiter included ("" when there is none).
QString ExtractFilePath(const QString &path)
{
    // With no delimiter lastIndexOf gives -1, so left(0) is empty. Wildcards count only after the
    // last delimiter; the folder part is taken literally.
    return path.left(path.lastIndexOf(kPathDelim) + 1);
}

bool SameLetter(QChar a, QChar b) { return a == b || a.toUpper() == b.toUpper(); }

// "*" matches any run, "?" one character; letter case is ignored.
bool MatchesMask(const QString &name, const QString &mask)
{
    // starM and starN remember the latest "*" and where its run ends in the name. On a mismatch
    // that run grows by one character and matching resumes after the star. For "abcb" against
    // "*b", the first "b" matches too early, "c" forces a retry, and the run ends as "abc". Going
    // back to the latest star is enough; no recursion is needed.
    qsizetype n = 0, m = 0, starM = -1, starN = 0;
    while (n < name.size()) {
        if (m < mask.size() && mask[m] == u'*') {
            starM = m++;
            starN = n;
        } else if (m < mask.size() && (mask[m] == u'?' || SameLetter(mask[m], name[n]))) {
            ++m;
            ++n;
        } else if (starM >= 0) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    // The name is used up; stars left over match the empty run.
    while (m < mask.size() && mask[m] == u'*')
        ++m;
    return m == mask.size();
}

// Names of the entries of the mask's folder matching its last part, in the
// file system's order ("." and ".." never appear).
QStringList MatchingNames(const QString &folder, const QString &nameMask)
{
    // As on Windows, "*.*" also takes names without a dot.
    const QString mask = nameMask == QLatin1String("*.*") ? QStringLiteral("*") : nameMask;
    QStringList names;
    std::error_code ec;
    // Errors go to ec instead of being thrown: a missing folder gives an empty list, and a failure
    // midway ends the loop with the names found so far. Entries are not filtered by type, so
    // subfolders match too.
    fs::directory_iterator it(folder.isEmpty() ? fs::path(".") : ToPath(folder), ec);
    for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
        const QString name = QString::fromStdString(it->path().filename().string());
        if (MatchesMask(name, mask))
            names.append(name);
    }
    return names;
}

void AppendDigits(QString &out, int value, int width)
{
    // Room for four digits: width must not exceed 4 and value must not be negative. Filled from
    // the right, so 7 at width 2 gives "07".
    QChar digits[4];
    for (int i = width - 1; i >= 0; --i, value /= 10)
        digits[i] = QChar(u'0' + value % 10);
    out.append(digits, width);
}

// "yyyymmddhhnnss" of the entry's local modification time.
QString TimeStampKey(const QString &path)
{
    struct stat st {};
    struct tm t {};
    // lstat takes the time of a symbolic link itself, not of its target. An unreadable entry gets
    // fourteen zeros and sorts as the oldest.
    if (::lstat(path.toStdString().c_str(), &st) != 0 || !::localtime_r(&st.st_mtime, &t))
        return QString(14, u'0');
    QString key;
    // Fourteen digits plus the "|" that FindFiles appends.
    key.reserve(15);
    AppendDigits(key, t.tm_year + 1900, 4);
    for (const int part : {t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec})
        AppendDigits(key, part, 2);
    return key;
}

[[noreturn]] void RaiseFileError(const char *what, const QString &fileName, int err)
{
    throw fs::filesystem_error(what, ToPath(fileName), std::error_code(err, std::generic_category()));
}

void WriteAll(int fd, const QByteArray &bytes, const QString &fileName)
{
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was accepted.
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Kept before close, which may overwrite errno. The descriptor is closed here on
            // failure, so callers must not close it again.
            const int err = errno;
            ::close(fd);
            RaiseFileError("Erro ao gravar o arquivo", fileName, err);
        }
        p += n;
        left -= n;
    }
}

} // namespace

QString PathWithDelim(const QString &path)
{
    QString result = Trim(path);
    // An empty path stays empty; a delimiter added to it would name the root folder.
    if (!result.isEmpty() && !result.endsWith(kPathDelim))
        result.append(kPathDelim);
    return result;
}

QString ApplicationPath()
{
    // Worked out once per process; a failed read is kept as an empty path as well.
    static const QString path = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        return ec ? QString() : PathWithDelim(QString::fromStdString(exe.parent_path().string()));
    }();
    return path;
}

void FindFiles(const QString &fileMask, QStringList &list, bool includeFolder,
               TFindFileSortType sortType, TFindFileSortDirection sortDirection)
{
    list.clear();
    const QString folder = ExtractFilePath(fileMask);
    const QString prefix = includeFolder ? folder : QString();
    const QStringList names = MatchingNames(folder, fileMask.mid(folder.size()));
    if (sortType == fstNone) {
        for (const QString &name : names)
            list.append(prefix + name);
        return;
    }

    // Sorted as texts on the time-stamp key + "|" + entry, or on the entry alone.
    std::vector<std::pair<QString, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString &name : names) {
        const QString entry = prefix + name;
        // The key has a fixed width, so text order is time order: "20210611143005|a.xml" comes
        // before "20210611143005|b.xml", the entry deciding within one second. The time is read
        // through folder + name, since entry may lack the folder.
        keyed.emplace_back(sortType == fstDateTime ? TimeStampKey(folder + name) + u'|' + entry : entry, entry);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto &a, const auto &b) {
        return QString::compare(a.first, b.first, Qt::CaseInsensitive) < 0;
    });
    // Reversing also turns round entries that compare equal, such as names differing only in case.
    if (sortDirection == fsdDescending)
        std::reverse(keyed.begin(), keyed.end());
    for (const auto &k : keyed)
        list.append(k.second);
}

bool FilesExists(const QString &fileMask)
{
    const QString folder = ExtractFilePath(fileMask);
    return !MatchingNames(folder, fileMask.mid(folder.size())).isEmpty();
}

void DeleteFiles(const QString &fileMask, bool raiseOnFail)
{
    const QString folder = ExtractFilePath(fileMask);
    // The names are collected before the first unlink, so the folder is not changed while it is
    // being read. With raiseOnFail the first failure stops the loop, and files deleted before it
    // stay deleted.
    for (const QString &name : MatchingNames(folder, fileMask.mid(folder.size()))) {
        if (::unlink((folder + name).toStdString().c_str()) != 0 && raiseOnFail)
            throw std::runtime_error(QStringLiteral("Erro ao apagar: %1%2").arg(folder, name).toStdString());
    }
}

void WriteToTXT(const QString &fileName, const QByteArray &bytes, bool appendIfExists,
                bool addLineBreak, bool forceDirectory)
{
    if (fileName.isEmpty())
        return;
    const fs::path path = ToPath(fileName);
    const bool exists = fs::exists(path);
    // Empty content leaves an existing file as it is, even when not appending, and adds no line
    // break. A missing file is still created.
    if (exists && bytes.isEmpty())
        return;
    if (!exists && forceDirectory) {
        const fs::path dir = path.parent_path();
        if (!dir.empty() && !fs::exists(dir))
            fs::create_directories(dir);
    }

    const bool append = appendIfExists && exists;
    // O_TRUNC is left out because it would empty the file at open, before the lock is held.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : 0), 0666);
    if (fd < 0)
        RaiseFileError("Erro ao abrir o arquivo", fileName, errno);
    // Hold other writers off; truncate only once the lock is ours.
    while (::flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    if (!append && ::ftruncate(fd, 0) != 0) {
        const int err = errno;
        ::close(fd);
        RaiseFileError("Erro ao gravar o arquivo", fileName, err);
    }
    WriteAll(fd, bytes, fileName);
    if (addLineBreak)
        WriteAll(fd, QByteArrayLiteral("\r\n"), fileName);
    // Closing releases the lock and can report a write error that was delayed until then.
    if (::close(fd) != 0)
        RaiseFileError("Erro ao gravar o arquivo", fileName, errno);
}

void WriteToFile(const QString &fileName, const QByteArray &bytes, bool forceDirectory)
{
    WriteToTXT(fileName, bytes, false, false, forceDirectory);
}

void WriteLog(const QString &fileName, const QByteArray &bytes, bool translate)
{
    if (fileName.isEmpty())
        return;
    try {
        // No folder is created, so a log in a missing folder is silently dropped.
        WriteToTXT(fileName, translate ? ToCp1252(TranslateUnprintable(bytes)) : bytes, true, true, false);
    } catch (const std::exception &) {
        // A log must never break the operation it records.
    }
}

QString GetFileVersion(const QString &fileName)
{
    std::error_code ec;
    const fs::path real = fs::canonical(ToPath(fileName), ec);
    if (ec)
        return QString();
    const QString name = QString::fromStdString(real.filename().string());
    const qsizetype at = name.indexOf(QLatin1String(".so."));
    if (at < 0)
        return QString();
    const QStringList parts = name.mid(at + 4).split(u'.');
    QStringList version;
    for (const QString &part : parts) {
        // Stops at the fourth part or the first that is not a number; missing parts are then
        // filled with "0".
        if (version.size() == 4 || !StrIsNumber(part))
            break;
        version.append(part);
    }
    if (version.isEmpty())
        return QString();
    while (version.size() < 4)
        version.append(QStringLiteral("0"));
    return version.join(u'.');
}

QString GetLastErrorAsHexaStr(uint32_t errorCode)
{
    // With 0 the current errno is used, so call this before anything else can change it. Code 2
    // gives "00000002".
    const uint32_t code = errorCode != 0 ? errorCode : uint32_t(errno);
    return QString::number(code, 16).toUpper().rightJustified(8, u'0');
}

} // namespace FisUtil
