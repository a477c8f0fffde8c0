// The settings files: an INI reader and writer with the Windows rules, so
// that existing settings files read and write unchanged.
//
// "[Section]" opens a section, "key=value" lines belong to the last one, the
// first "=" splits key and value, both trimmed; lines beginning with ";" are
// comments. Section and key names compare without regard to case; the first
// of two equal keys (or sections) is the one read. Files are Windows-1252
// (UTF-8 when they begin with its byte-order mark, kept on writing), lines
// written with CR LF. Every line not written to (comments, other keys and
// sections) is written back as it was read, with its own line break.
//
// TMemIniFile holds the whole text in memory and writes only on UpdateFile;
// TIniFile writes the file on every change and, as the Windows profile API
// does, drops one pair of matching quotes around a value it reads.
//
//   TMemIniFile ini;
//   ini.SetText("[NFe_SP_P]\r\nNfeStatusServico_4.00=https://...");
//   QString url = ini.ReadString("nfe_sp_p", "NFESTATUSSERVICO_4.00", "");
//
//   TIniFile conf("/path/FisConfig.ini");
//   conf.WriteInteger("Geral", "SSLLib", 1);     // file written at once
#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TMemIniFile {
public:
    // An empty document bound to no file.
    TMemIniFile() = default;
    // Reads the file when it exists; an empty name gives an empty document.
    explicit TMemIniFile(const QString &fileName);
    virtual ~TMemIniFile() = default;

    const QString &FileName() const { return fileName_; }
    // Binds the document to another file (nothing is read or written).
    void Rename(const QString &fileName, bool reload);

    // Replaces the whole document by the lines of a text (CR LF, LF or CR).
    void SetText(const QString &text);
    void SetStrings(const QStringList &lines);
    // The document as lines, as UpdateFile writes them.
    QStringList GetStrings() const;
    QString GetText() const;
    void Clear();

    virtual QString ReadString(const QString &section, const QString &ident,
                               const QString &defaultValue) const;
    virtual void WriteString(const QString &section, const QString &ident, const QString &value);
    // The value as an integer (decimal, or hexadecimal with "$" or "0x");
    // the default when missing or not a number.
    int ReadInteger(const QString &section, const QString &ident, int defaultValue) const;
    void WriteInteger(const QString &section, const QString &ident, int value);
    // An integer value other than 0 is true; the default when missing or not a number.
    bool ReadBool(const QString &section, const QString &ident, bool defaultValue) const;
    // Writes "1" or "0".
    void WriteBool(const QString &section, const QString &ident, bool value);

    bool SectionExists(const QString &section) const;
    bool ValueExists(const QString &section, const QString &ident) const;
    // The section names in file order.
    void ReadSections(QStringList &sections) const;
    // The key names of a section in file order (empty list for a missing section).
    void ReadSection(const QString &section, QStringList &keys) const;
    // "key=value" for every key of a section, in file order.
    void ReadSectionValues(const QString &section, QStringList &values) const;
    virtual void EraseSection(const QString &section);
    virtual void DeleteKey(const QString &section, const QString &ident);

    // Writes the file as UTF-8 with its byte-order mark (true) or as
    // Windows-1252; a file read keeps its own form until this is called.
    void SetUtf8(bool utf8) { utf8Bom_ = utf8; }
    // Files holding protected values are written readable by their owner
    // only (mode 0600); otherwise a file keeps its mode.
    void SetOwnerOnly(bool ownerOnly) { ownerOnly_ = ownerOnly; }

    // Writes the document to its file (replacing it). Raises
    // std::runtime_error when the file cannot be written.
    virtual void UpdateFile();

protected:
    struct Line {
        QString key;   // trimmed key; empty for a comment or a line without "="
        QString value; // trimmed value
        QString raw;   // the line as read; rebuilt when a key is written
        QString eol = QStringLiteral("\r\n"); // its line break as read
        bool isKey = false;
    };
    struct Section {
        QString name;
        Line header;   // the "[name]" line as read
        std::vector<Line> lines;
    };

    // The raw value of a key, or nullptr.
    const QString *FindValue(const QString &section, const QString &ident) const;
    void LoadFile();
    // Replaces the document by lines, each with the break that ended it.
    void SetLines(const std::vector<std::pair<QString, QString>> &lines);
    // Every line of the document in file order, section headers included.
    std::vector<const Line *> AllLines() const;

private:
    const Section *FindSection(const QString &section) const;
    Section *FindSection(const QString &section);
    Section &AddSection(const QString &name);
    void Reindex();

    QString fileName_;
    bool utf8Bom_ = false;
    bool ownerOnly_ = false;
    std::vector<Line> preamble_;   // lines before the first section
    std::vector<Section> sections_;
    QHash<QString, int> index_;    // lower-case name -> first section of that name
};

class TIniFile : public TMemIniFile {
public:
    explicit TIniFile(const QString &fileName);

    QString ReadString(const QString &section, const QString &ident,
                       const QString &defaultValue) const override;
    void WriteString(const QString &section, const QString &ident, const QString &value) override;
    void EraseSection(const QString &section) override;
    void DeleteKey(const QString &section, const QString &ident) override;
};
