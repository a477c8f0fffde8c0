// Folder and file helpers of the fiscal utility unit: the program folder,
// listing and deleting by mask, writing and appending byte strings to files,
// the transport log, and the file-version and system-error texts.
// Folder paths with delimiter end in "/".
//
//   QStringList xsd;
//   FisUtil::FindFiles(FisUtil::PathWithDelim(dir) + "*.xsd", xsd, true,
//                      FisUtil::fstFileName, FisUtil::fsdAscending);
//   FisUtil::WriteToTXT(FisUtil::ApplicationPath() + "log.txt", line, true, true, false);
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace FisUtil {

enum TFindFileSortType { fstNone, fstDateTime, fstFileName };
// fsdNone sorts ascending.
enum TFindFileSortDirection { fsdNone, fsdAscending, fsdDescending };

// The trimmed path with a trailing "/" unless it is empty or has one already.
QString PathWithDelim(const QString &path);
// The folder of the running executable, with delimiter.
QString ApplicationPath();

// Fills `list` (cleared first) with the entries (files and folders) of the
// mask's folder whose names match its last part ("*" and "?" wildcards,
// letter case ignored), "." and ".." skipped. Each entry is the mask's folder
// + name with `includeFolder`, the bare name otherwise. Without a sort type
// the entries keep the file system's order.
void FindFiles(const QString &fileMask, QStringList &list, bool includeFolder,
               TFindFileSortType sortType = fstNone,
               TFindFileSortDirection sortDirection = fsdNone);
// True when at least one entry matches the mask.
bool FilesExists(const QString &fileMask);
// Deletes every file that matches the mask. A failed deletion raises
// std::runtime_error "Erro ao apagar: " + folder + name when
// `raiseOnFail`; otherwise it is skipped and the rest are still deleted.
void DeleteFiles(const QString &fileMask, bool raiseOnFail);

// Writes `bytes` (and CR LF with `addLineBreak`) to the file, appended when
// `appendIfExists` and the file exists, else replacing it. Nothing happens
// for an empty file name, nor for empty bytes on an existing file. With
// `forceDirectory` a missing folder is created. File-system errors raise
// std::filesystem::filesystem_error. Other writers are held off while it
// writes (advisory lock).
void WriteToTXT(const QString &fileName, const QByteArray &bytes, bool appendIfExists,
                bool addLineBreak, bool forceDirectory);
// Replaces the file by exactly `bytes` (WriteToTXT without append or line break).
void WriteToFile(const QString &fileName, const QByteArray &bytes, bool forceDirectory);
// Appends `bytes` and CR LF to the file; with `translate` the bytes are first
// made readable by TranslateUnprintable. Nothing for an empty file name;
// never raises.
void WriteLog(const QString &fileName, const QByteArray &bytes, bool translate);

// The version of a shared library as "major.minor.release.build", read from
// its versioned file name after following links ("libz.so.1.2.13" gives
// "1.2.13.0"); empty when the file carries no version.
QString GetFileVersion(const QString &fileName);
// A system error code as 8 upper-case hexadecimal digits; 0 takes the calling
// thread's last error (errno).
QString GetLastErrorAsHexaStr(uint32_t errorCode = 0);

} // namespace FisUtil
