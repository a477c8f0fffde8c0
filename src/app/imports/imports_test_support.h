// Test support for the imports: the offscreen application, a database of
// the program's schema per test (copied from one built once per run), a
// settings file, a progress and input-block recorder, boxes refused over a
// blocked input, the tree as indented text, and NF-e files written from
// models built in the test.
//
//   ImportDatabase db;                          // schema up to date (window_test_support.h), tables empty
//   db.SetCounter("SEQ_FOR", 41);
//   TRecordingUI ui;
//   TreeText(tree)                              // "NFe35...\n  ID= NFe35...\n  procNFe\n    tpAmb= 2\n..."
#pragma once

#include "app/imports/import_ui.h"
#include "app/window_test_support.h"
#include "issuing/reading/nfe_tree_test_support.h"
#include "fiscal/core/ini_file.h"
#include "platform/db/db_test_support.h"
#include "platform/ui/box_script_test_support.h"
#include "testing/qstring_printer.h"

#include <QApplication>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTreeWidget>

#include <gtest/gtest.h>

namespace importtest {

inline QApplication &App()
{
    return OffscreenApp();
}

// A database of the program's schema and a settings file, in a folder of its own.
struct ImportDatabase {
    ImportDatabase()
    {
        EXPECT_TRUE(dir.isValid());
        path = dir.filePath(QStringLiteral("NFCE.FDB"));
        EXPECT_TRUE(QFile::copy(SchemaDatabaseTemplate(), path));
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        ini = dir.filePath(QStringLiteral("vnfiscor.ini"));
        connection.HostName = QStringLiteral("LOCALHOST");
        connection.Database = path;
    }
    void SetCounter(const QString &name, qint64 value) const
    {
        TIniFile(ini).WriteString(name, name, QString::number(value));
    }
    qint64 Counter(const QString &name) const
    {
        return TIniFile(ini).ReadString(name, name, QStringLiteral("0")).toLongLong();
    }
    void Exec(const QString &sql) { ExecSql(connection, sql); }
    // isql-fb's rows of the columns (expressions separated by ", "), one
    // line each, values joined by "|", null as "<null>"; the connection is
    // closed first so that isql-fb can open the file.
    QStringList Rows(const QString &table, const QString &columns, const QString &where = QString(),
                     const QString &order = QString())
    {
        QStringList parts;
        for (const QString &c : columns.split(QStringLiteral(", ")))
            parts << QStringLiteral("coalesce(cast(%1 as varchar(300)), '<null>')").arg(c);
        QString select = QStringLiteral("select '>' || ") + parts.join(QStringLiteral(" || '|' || ")) +
                         QStringLiteral(" from ") + table;
        if (!where.isEmpty())
            select += QStringLiteral(" where ") + where;
        if (!order.isEmpty())
            select += QStringLiteral(" order by ") + order;
        connection.Disconnect();
        const QString out = RunIsql(path, QStringLiteral("set heading off;\n") + select + QStringLiteral(";\n"));
        QStringList rows;
        for (const QString &line : out.split(u'\n')) {
            const QString t = line.trimmed();
            if (t.startsWith(u'>'))
                rows << t.mid(1);
        }
        return rows;
    }

    QTemporaryDir dir{TempFirebirdDatabase::Template()};
    QString path;
    QString ini;
    TZConnection connection;
};

// Records the input block and the progress bar.
class TRecordingUI : public TImportacaoUI {
public:
    void IniciaProgresso(int maximo) override
    {
        maximum = maximo;
        position = 0;
    }
    void AvancaProgresso(const QString &aviso) override
    {
        ++position;
        if (!aviso.isEmpty())
            notices << aviso;
    }
    int maximum = -1;
    int position = 0;
    QStringList notices;
    QStringList blocks; // "on"/"off" in order

protected:
    void AplicaBloqueio(bool bloqueia) override { blocks << (bloqueia ? "on" : "off"); }
};

// A box shown while the import holds the input blocked fails the test.
//
//   ScriptedBoxes boxes{TBoxScript::OthersAnswered};   // every box answered OK, its text in Texts()
//   RefuseBoxesWhileBlocked(boxes, ui);
inline void RefuseBoxesWhileBlocked(ScriptedBoxes &boxes, const TImportacaoUI &ui)
{
    boxes.RefuseWhile([&ui] { return ui.EntradaBloqueada(); }, QStringLiteral("the input is blocked"));
}

// Runs python3 with the script and arguments; the test fails on a non-zero exit.
inline void RunPython(const QString &script, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(VNF_PYTHON3), QStringList{QStringLiteral("-c"), script} + args);
    p.waitForFinished(60000);
    EXPECT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
}

// A workbook of one sheet (more sheets after it when given) made by
// python3-openpyxl (.xlsx) or python3-xlwt (.xls); rows is a Python list of
// lists, None for an empty cell.
inline void MakeWorkbook(const QString &path, const QString &rows, const QString &laterSheet = QStringLiteral("[]"))
{
    RunPython(QStringLiteral(R"(
import sys
path, rows, later = sys.argv[1], eval(sys.argv[2]), eval(sys.argv[3])
if path.lower().endswith('.xls'):
    import xlwt
    wb = xlwt.Workbook()
    for name, data in (('Produtos', rows), ('Outra', later)):
        ws = wb.add_sheet(name)
        for r, line in enumerate(data):
            for c, v in enumerate(line):
                if v is not None:
                    ws.write(r, c, v)
    wb.save(path)
else:
    import openpyxl
    wb = openpyxl.Workbook()
    ws = wb.active
    for line in rows:
        ws.append(line)
    other = wb.create_sheet('Outra')
    for line in later:
        other.append(line)
    wb.save(path)
)"),
              {path, rows, laterSheet});
}

inline QString ReadFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

inline void WriteFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(bytes);
}

} // namespace importtest

#include "nfe/model/nfe.h"
#include "nfe/model/nfe_fixtures_test_support.h"
#include "nfe/model/nfe_writer.h"

namespace importtest {

// The document's XML as the writer gives it; with a protocol, wrapped as
// an authorised document (nfeProc) whose protocol carries the key.
inline QByteArray NFeXml(TNFe &nfe, bool withProtocol)
{
    pcnNFeW::TNFeW w(nfe);
    w.Gerador.Opcoes.RetirarAcentos = false;
    w.GerarXml();
    QString xml = w.Gerador.ArquivoFormatoXML;
    if (xml.startsWith(QStringLiteral("<?xml")))
        xml = xml.mid(xml.indexOf(QStringLiteral("?>")) + 2);
    if (withProtocol) {
        const QString key = nfe.infNFe.ID.mid(3);
        xml = QStringLiteral("<nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">") + xml +
              QStringLiteral("<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL_009_V4</verAplic>"
                             "<chNFe>%1</chNFe><dhRecbto>2024-03-15T10:31:00-03:00</dhRecbto>"
                             "<nProt>135240000000001</nProt><digVal>AAAAAAAAAAAAAAAAAAAAAAAAAAA=</digVal>"
                             "<cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe>"
                             "</nfeProc>")
                  .arg(key);
    }
    return QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + xml.toUtf8();
}

inline void WriteNFeFile(TNFe &nfe, const QString &path, bool withProtocol = true)
{
    WriteFile(path, NFeXml(nfe, withProtocol));
}

} // namespace importtest
