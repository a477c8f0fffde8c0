/*
 * Writes the records held in the lists to one text file, in a fixed order and with the totals at
 * its end. GeraArquivo opens a temporary and Gerar passes each list through TSintegraArquivo,
 * which builds, checks, writes and tallies every line. GerarRegistros90 reads that tally, so it
 * has to run last. Some lists are sorted in place on the way, and under vv524 the 60A, 60D and 60I
 * records move into their 60M. A failure anywhere is an exception that keeps the temporary from
 * taking the file's name.
 */
#include "sintegra/fis_sintegra.h"

#include "sintegra/sintegra_layouts_88.h"
#include "sintegra/sintegra_layouts_documents.h"
#include "sintegra/sintegra_layouts_printer.h"
#include "sintegra/sintegra_layouts_transport_stock.h"
#include "sintegra/sintegra_totals.h"

#include "fiscal/core/cp1252.h"
#include "fiscal/core/date_format.h"
#include "fiscal/core/text_trim.h"
#include "fiscal/util/fis_util_whole_file.h"

#include <QFile>

#include <map>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace Sintegra {

[[noreturn]] static void Erro(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

// The open file (the temporary of the file being written) and the tally of what went into it.
class TSintegraArquivo {
public:
    // `nome`: the file's own name, in the messages.
    TSintegraArquivo(const QString &temporario, const QString &nome, const std::function<void(const QString &)> &onError)
        : fFile(temporario), fNome(nome), fOnError(onError)
    {
        // Truncate empties a temporary left behind by a run that was killed, so no old lines
        // remain after the new ones.
        if (!fFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
            Erro(QStringLiteral("Não foi possível criar o arquivo \"%1\": %2").arg(fNome, fFile.errorString()));
    }

    // One line in the file's code page with CR LF. Unless `checked` is off,
    // a line of any length but 126 (counted in the file's characters) is refused.
    void WriteRecord(const QString &line, bool checked)
    {
        // Converted before it is measured: a character outside the code page may be two units in a
        // QString and a single "?" in the file, and only the file's bytes count.
        QByteArray bytes = ToCp1252(line);
        if (checked && bytes.size() != SintegraLineLength)
            Erro(QStringLiteral("Registro inválido!\rDeve conter 126 posições. \rRegistro: %1\rpossui %2 posições.")
                     .arg(line)
                     .arg(bytes.size()));
        // Added after the check, so a line of 126 takes 128 bytes in the file.
        bytes += "\r\n";
        if (fFile.write(bytes) != bytes.size())
            Erro(QStringLiteral("Erro ao gravar o arquivo \"%1\": %2").arg(fNome, fFile.errorString()));
        // Reached only by a line that was written; the grand total of record 90 rests on this.
        ++fLinhas;
    }

    template <class R>
    void Write(const R &r, const TSintegraLayout<R> &layout)
    {
        WriteRecord(BuildLine(r, layout, fOnError), layout.Checked());
        // The first two characters of the layout's code are the key: 60M and 60R both add to "60",
        // 88SP02 and 88EC to "88".
        ++fPorTipo[layout.Code.left(2).toString()];
    }

    template <class List, class R>
    void WriteAll(const List &list, const TSintegraLayout<R> &layout)
    {
        for (const R &r : list)
            Write(r, layout);
    }

    // QFile buffers what it writes, so a full disk may show only at the flush. Without this call
    // the destructor would close the file and the error would go unnoticed.
    void Close()
    {
        if (!fFile.flush())
            Erro(QStringLiteral("Erro ao gravar o arquivo \"%1\": %2").arg(fNome, fFile.errorString()));
        fFile.close();
    }

    int Linhas() const { return fLinhas; }
    // Lines written of a two-character type ("60" counts 60M, 60A, 60D, 60I and 60R).
    int Linhas(const QString &tipo) const
    {
        const auto it = fPorTipo.find(tipo);
        return it == fPorTipo.end() ? 0 : it->second;
    }

private:
    QFile fFile;
    QString fNome;
    // A reference to the component's own handler, so this object must not outlive it; GeraArquivo
    // keeps it as a local.
    const std::function<void(const QString &)> &fOnError;
    int fLinhas = 0;
    std::map<QString, int> fPorTipo;
};

namespace {

// Gives -1, 0 or 1 using nothing but `<`, which is all a key type has to offer.
template <class T>
int Compare(const T &a, const T &b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// Turns a member into a comparison for Sort: By(&TRegistro51::DataDocumento) orders by document
// date, earliest first.
template <class R, class K>
auto By(K R::*key)
{
    return [key](const R &a, const R &b) { return Compare(a.*key, b.*key); };
}

// By day, then by CRZ within the day. The printer is not compared, so two printers' records of one
// day are ordered by CRZ alone.
int Compare60M(const TRegistro60M &a, const TRegistro60M &b)
{
    const int porDia = Compare(a.Emissao, b.Emissao);
    return porDia != 0 ? porDia : Compare(a.CRZ, b.CRZ);
}

// Character code by character code, case-sensitive: "A1" < "B1" < "a1".
int Compare75(const TRegistro75 &a, const TRegistro75 &b)
{
    const int c = QString::compare(a.Codigo, b.Codigo, Qt::CaseSensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

} // namespace

TFisSintegra::TFisSintegra(TComponent *AOwner) : TFisComponent(AOwner) {}

TFisSintegra::~TFisSintegra()
{
    LimparRegistros();
}

void TFisSintegra::GeraArquivo()
{
    if (Trim(FileName).isEmpty())
        Erro(QStringLiteral("Informe um nome de arquivo!"));
    // Written whole or not at all: an earlier file of the name stays until the new one is complete.
    FisUtil::TArquivoTemporario destino;
    // Stands outside the try, so that a folder that cannot be written leaves the lists filled for
    // another attempt.
    destino.Inicia(FileName);
    try {
        TSintegraArquivo arquivo(destino.Temporario(), FileName, OnError);
        Gerar(arquivo);
        // Must come before Conclui: what is still buffered has to be in the temporary before it
        // takes the final name.
        arquivo.Close();
        destino.Conclui();
    } catch (...) {
        LimparRegistros();
        throw;
    }
    LimparRegistros();
}

void TFisSintegra::Gerar(TSintegraArquivo &arquivo)
{
    arquivo.Write(Registro10, r10::Layout);
    arquivo.Write(Registro11, r11::Layout);
    arquivo.WriteAll(Registros50, r50::Layout);
    // Sorts the caller's own list, not a copy.
    Registros51.Sort(By(&TRegistro51::DataDocumento));
    arquivo.WriteAll(Registros51, r51::Layout);
    arquivo.WriteAll(Registros53, r53::Layout);
    GerarRegistros54(arquivo);
    arquivo.WriteAll(Registros55, r55::Layout);
    GerarConjuntoRegistros60(arquivo);
    arquivo.WriteAll(Registros60R, r60R::Layout);
    arquivo.WriteAll(Registros61, r61::Layout);
    arquivo.WriteAll(Registros61R, r61R::Layout);
    Registros70.Sort(By(&TRegistro70::DataDocumento));
    arquivo.WriteAll(Registros70, r70::Layout);
    Registros71.Sort(By(&TRegistro71::DataDocumento));
    arquivo.WriteAll(Registros71, r71::Layout);
    arquivo.WriteAll(Registros74, r74::Layout);
    Registros75.Sort(Compare75);
    arquivo.WriteAll(Registros75, r75::Layout);
    arquivo.WriteAll(Registros76, r76::Layout);
    arquivo.WriteAll(Registros77, r77::Layout);
    arquivo.WriteAll(Registros85, r85::Layout);
    Registros86.Sort(By(&TRegistro86::DataRegistro));
    arquivo.WriteAll(Registros86, r86::Layout);
    if (Informa88EAN)
        arquivo.WriteAll(Registros88Ean, r88Ean::Layout);
    if (!Trim(Registro88EC.NomeContabilista).isEmpty())
        arquivo.Write(Registro88EC, r88EC::Layout);
    if (!Trim(Registro88SF.NomeEmpresa).isEmpty())
        arquivo.Write(Registro88SF, r88SF::Layout);
    // The 88SME and 88SMS lines have no record of their own: they are the informant's Registro10
    // laid out in another way.
    if (Informa88SME)
        arquivo.Write(Registro10, r88SME::Layout);
    if (Informa88SMS)
        arquivo.Write(Registro10, r88SMS::Layout);
    // With the flag off, records in these four lists are not written, yet LimparRegistros still
    // empties them.
    if (Informa88C) {
        arquivo.WriteAll(Registros88C, r88C::Layout);
        arquivo.WriteAll(Registros88D, r88D::Layout);
        arquivo.WriteAll(Registros88E, r88E::Layout);
        arquivo.WriteAll(Registros88T, r88T::Layout);
    }
    if (InformaSapiMG) {
        arquivo.WriteAll(Registros88SP02, r88SP02::Layout);
        arquivo.WriteAll(Registros88SP03, r88SP03::Layout);
    }
    arquivo.WriteAll(Registros88STES, r88STES::Layout);
    arquivo.WriteAll(Registros88STITNF, r88STITNF::Layout);
    GerarRegistros90(arquivo);
}

// Each 54 line is followed by the 56 records of its document and item, in
// list order; a 56 of no 54 is not written (and not counted).
void TFisSintegra::GerarRegistros54(TSintegraArquivo &arquivo)
{
    using Chave = std::tuple<QString, QString, QString, QString, int>;
    // The 56 records are grouped once by document and item, so each 54 finds its own without going
    // through the list again. The pointers lead into Registros56, which must not change before the
    // loop below ends.
    std::map<Chave, std::vector<const TRegistro56 *>> por54;
    for (const TRegistro56 &r : Registros56)
        por54[Chave(r.Cfop, r.Modelo, r.Serie, r.Numero, r.NumeroItem)].push_back(&r);
    for (const TRegistro54 &r : Registros54) {
        arquivo.Write(r, r54::Layout);
        // Entries are not used up: two 54 records with the same key each get the full group, so 2
        // records 56 become 4 lines, and the tally counts 4.
        const auto it = por54.find(Chave(r.CFOP, r.Modelo, r.Serie, r.Numero, r.NumeroItem));
        if (it != por54.end())
            for (const TRegistro56 *r56 : it->second)
                arquivo.Write(*r56, r56::Layout);
    }
}

TRegistro60M *TFisSintegra::GetRegistro60M(const QString &NumSerie, TDateTime Emissao) const
{
    for (TRegistro60M &m : Registros60M)
        if (m.NumSerie == NumSerie && m.Emissao == Emissao)
            return &m;
    return nullptr;
}

namespace {

// Hands every record of a flat list to the list of its 60M, which owns it
// from then on. A record without its 60M raises before any of the list is handed over.
template <class List, class Own, class Find>
void Distribuir(List &flat, Own TRegistro60M::*own, const QString &tipo, const Find &find)
{
    // destinos[i] is the 60M for flat.Items(i); the second loop relies on both keeping the same
    // order.
    std::vector<TRegistro60M *> destinos;
    destinos.reserve(flat.Count());
    for (const auto &r : flat) {
        TRegistro60M *m = find(r.NumSerie, r.Emissao);
        if (!m)
            Erro(QStringLiteral("Registro %1 sem registro 60M correspondente!\r%2 - %3")
                     .arg(tipo, FormatDateTime(QStringLiteral("ddddd"), r.Emissao, FisUtil::CreateFormatSettings()),
                          r.NumSerie));
        destinos.push_back(m);
    }
    // Ownership is given up before the hand-over, otherwise Clear() would delete records that now
    // belong to a 60M. It is taken back at the end for the records of the next file.
    flat.SetOwnsObjects(false);
    for (int i = 0; i < flat.Count(); ++i)
        (destinos[i]->*own).Add(flat.Items(i));
    flat.Clear();
    flat.SetOwnsObjects(true);
}

} // namespace

void TFisSintegra::GerarConjuntoRegistros60(TSintegraArquivo &arquivo)
{
    if (VersaoValidador == vv524) {
        const auto find = [this](const QString &serie, TDateTime dia) { return GetRegistro60M(serie, dia); };
        // If a later list raises, the earlier ones have already moved; GeraArquivo then empties
        // everything, so no half-distributed set remains.
        Distribuir(Registros60A, &TRegistro60M::Regs60A, QStringLiteral("60A"), find);
        Distribuir(Registros60D, &TRegistro60M::Regs60D, QStringLiteral("60D"), find);
        Distribuir(Registros60I, &TRegistro60M::Regs60I, QStringLiteral("60I"), find);
    }
    Registros60M.Sort(Compare60M);
    if (VersaoValidador == vv524) {
        for (const TRegistro60M &m : Registros60M) {
            arquivo.Write(m, r60M::Layout);
            arquivo.WriteAll(m.Regs60A, r60A::Layout);
            arquivo.WriteAll(m.Regs60D, r60D::Layout);
            arquivo.WriteAll(m.Regs60I, r60I::Layout);
        }
    } else {
        arquivo.WriteAll(Registros60M, r60M::Layout);
        arquivo.WriteAll(Registros60A, r60A::Layout);
        arquivo.WriteAll(Registros60D, r60D::Layout);
        arquivo.WriteAll(Registros60I, r60I::Layout);
    }
}

// The counts of the types written, in the file's order; "60" only with a
// 60M and "61" only with a 61, though their lines count in the grand total.
void TFisSintegra::GerarRegistros90(TSintegraArquivo &arquivo)
{
    // 10, 11 and 90 are not here: they get no pair of their own and count only in the grand total.
    static const char *const tipos[] = {"50", "51", "53", "54", "55", "56", "60", "61", "70",
                                        "71", "74", "75", "76", "77", "85", "86", "88"};
    std::vector<TSintegraTotal> totais;
    for (const char *tipo : tipos) {
        const QString t = QString::fromLatin1(tipo);
        if ((t == u"60" && Registros60M.Count() == 0) || (t == u"61" && Registros61.Count() == 0))
            continue;
        // A type without lines goes in with 0, and Registros90 gives it no pair.
        totais.push_back({t, arquivo.Linhas(t)});
    }
    // The line count is taken once, before the first 90 is written, and Registros90 adds its own
    // lines: 10, 11 and four 50 make 6, two 90 lines make the total 8.
    for (const TRegistro90 &r : Registros90(Registro10, totais, arquivo.Linhas()))
        arquivo.Write(r, r90::Layout);
}

// Every new list needs its line here, or its records would be written again into the next file.
void TFisSintegra::LimparRegistros()
{
    Registros50.Clear();
    Registros51.Clear();
    Registros53.Clear();
    Registros54.Clear();
    Registros55.Clear();
    Registros56.Clear();
    // Also frees the 60A, 60D and 60I records that were handed over to these entries.
    Registros60M.Clear();
    Registros60A.Clear();
    Registros60D.Clear();
    Registros60I.Clear();
    Registros60R.Clear();
    Registros61.Clear();
    Registros61R.Clear();
    Registros70.Clear();
    Registros71.Clear();
    Registros74.Clear();
    Registros75.Clear();
    Registros76.Clear();
    Registros77.Clear();
    Registros85.Clear();
    Registros86.Clear();
    Registros88Ean.Clear();
    Registros88C.Clear();
    Registros88D.Clear();
    Registros88E.Clear();
    Registros88T.Clear();
    Registros88SP02.Clear();
    Registros88SP03.Clear();
    Registros88STES.Clear();
    Registros88STITNF.Clear();
}

} // namespace Sintegra
