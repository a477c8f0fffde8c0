/*
 * Reads a stored note from the database into a TNotaNFe that no longer needs the connection, and
 * writes and reads back the text of an authorization protocol. LerNotaNFe goes from the header to
 * the items and then to the registers, because the header's codes and the items' product codes are
 * the keys for the later lookups. A missing header raises, while a missing operation, customer or
 * carrier row just leaves its part of the note unset for the builder to deal with.
 */
#include "issuing/builder/nfe_note.h"

#include "data/shared_routines.h"
#include "fiscal/core/date_format.h"
#include "nfe/model/prot_nfe.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"

#include <stdexcept>

namespace {

QString Texto(const TZQuery &q, const QString &campo) { return q.FieldByName(campo).AsString(); }
Currency Numero(const TZQuery &q, const QString &campo) { return q.FieldByName(campo).AsCurrency(); }

// A weight as the window stores it ("2.500"); 0 when blank or no number.
Currency Peso(const QString &texto)
{
    // The view trims without copying the text. An unreadable weight becomes 0, which MontaVolumes
    // treats like a blank one.
    const QStringView t = QStringView(texto).trimmed();
    return Currency::FromPlainDecimal({t.utf16(), size_t(t.size())}).value_or(Currency());
}

// Opens a query with a single named parameter, bound as a string, so the SQL must hold that name
// and the value needs no quoting.
TZQuery Aberta(TZConnection &con, const QString &sql, const QString &parametro, const QString &valor)
{
    TZQuery q(&con);
    q.SQL.Add(sql);
    q.ParamByName(parametro).SetAsString(valor);
    q.Open();
    return q;
}

void LerCabecalho(const TZQuery &s, TNotaNFe &n)
{
    n.NR_NF = Texto(s, QStringLiteral("NR_NF"));
    n.MODELO = Texto(s, QStringLiteral("MODELO"));
    n.SERIE = Texto(s, QStringLiteral("SERIE"));
    n.COD = Texto(s, QStringLiteral("COD"));
    n.HORAS = Texto(s, QStringLiteral("HORAS"));
    n.TIPAG = Texto(s, QStringLiteral("TIPAG"));
    n.CGC1 = Texto(s, QStringLiteral("CGC1"));
    n.CODIGO = Texto(s, QStringLiteral("CODIGO"));
    n.FRETE = Texto(s, QStringLiteral("FRETE"));
    // Trimmed because LerNotaNFe tests it with isEmpty to decide whether to look for a carrier.
    n.CGC3 = Texto(s, QStringLiteral("CGC3")).trimmed();
    n.PLACA = Texto(s, QStringLiteral("PLACA"));
    // These four texts are trimmed so that MontaVolumes sees a column of blanks as empty and can
    // leave the volume group out.
    n.ESPETRA = Texto(s, QStringLiteral("ESPETRA")).trimmed();
    n.QUANTRA = Texto(s, QStringLiteral("QUANTRA")).trimmed();
    n.MARCA = Texto(s, QStringLiteral("MARCA")).trimmed();
    n.NUMERO = Texto(s, QStringLiteral("NUMERO")).trimmed();
    n.BRUTO = Peso(Texto(s, QStringLiteral("BRUTO")));
    n.LIQUIDO = Peso(Texto(s, QStringLiteral("LIQUIDO")));
    n.DTEMI = s.FieldByName(QStringLiteral("DTEMI")).AsDate();
    n.DTENT = s.FieldByName(QStringLiteral("DTENT")).AsDate();
    // A null column leaves DH_EMISSAO at its default instead of converting an empty date.
    if (const TZField dh = s.FieldByName(QStringLiteral("DH_EMISSAO")); !dh.IsNull())
        n.DH_EMISSAO = FromQDateTime(dh.AsDateTime());
    n.TPRODU = Numero(s, QStringLiteral("TPRODU"));
    n.OUTRAS = Numero(s, QStringLiteral("OUTRAS"));
    n.DESPESA = Numero(s, QStringLiteral("DESPESA"));
    n.VR_FRE = Numero(s, QStringLiteral("VR_FRE"));
    n.SEGURO = Numero(s, QStringLiteral("SEGURO"));
    n.DESCONTO = Numero(s, QStringLiteral("DESCONTO"));
    n.SUBBAS = Numero(s, QStringLiteral("SUBBAS"));
    n.SUBICM = Numero(s, QStringLiteral("SUBICM"));
    // Blank lines are kept, so ENTRE gets 14 entries and CORPO 6, in column order; MontaNFe joins
    // them in that order into the additional information.
    for (int i = 1; i <= 14; ++i)
        n.ENTRE << Texto(s, QStringLiteral("ENTRE%1").arg(i));
    for (int i = 1; i <= 6; ++i)
        n.CORPO << Texto(s, QStringLiteral("CORPO%1").arg(i));
}

} // namespace

// The key as the tables hold it, as text padded with zeros to six places: 123 gives "000123". A
// longer number isn't cut.
QString NumeroNotaNFe(int nNota) { return QStringLiteral("%1").arg(nNota, 6, 10, QLatin1Char('0')); }

TNotaNFe LerNotaNFe(TZConnection &con, int nNota)
{
    const QString nr = NumeroNotaNFe(nNota);
    TNotaNFe n;
    {
        // The inner block ends the header query's life before the items are opened; only the
        // values copied into n go on.
        const TZQuery sai = Aberta(con, QStringLiteral("select * from ARQ_SAI where NR_NF = :NR_NF"),
                                   QStringLiteral("NR_NF"), nr);
        if (sai.IsEmpty())
            throw std::runtime_error(QStringLiteral("NOTA FISCAL %1 NÃO ENCONTRADA").arg(nr).toStdString());
        LerCabecalho(sai, n);
    }

    // The order by SEQ decides the order of n.itens, and through it the order of the document's
    // items and which one comes last when shares are spread.
    TZQuery itens = Aberta(con,
                           QStringLiteral("select SEQ, CODIG, DESCR, CFOP, UNI, CST, QTD, UNITARIO, TOTAL, ALIQIC, "
                                          "BASEST, MVA, ALIQST, ICMSST, CSTIPI, BAIPI, ALIQIP, IPI, CSTS, REDUCAO, REDUCAOST from ARQ_SAI1 where NR_NF = :NR_NF order by SEQ"),
                           QStringLiteral("NR_NF"), nr);
    QStringList codigos;
    for (itens.First(); !itens.Eof(); itens.Next()) {
        TItemNotaNFe i;
        i.SEQ = int(itens.FieldByName(QStringLiteral("SEQ")).AsInteger());
        i.CODIG = Texto(itens, QStringLiteral("CODIG"));
        i.DESCR = Texto(itens, QStringLiteral("DESCR"));
        i.CFOP = Texto(itens, QStringLiteral("CFOP"));
        i.UNI = Texto(itens, QStringLiteral("UNI"));
        i.CST = Texto(itens, QStringLiteral("CST"));
        i.CSTS = Texto(itens, QStringLiteral("CSTS")).trimmed();
        i.REDUCAO = Numero(itens, QStringLiteral("REDUCAO"));
        i.REDUCAOST = Numero(itens, QStringLiteral("REDUCAOST"));
        i.QTD = Numero(itens, QStringLiteral("QTD"));
        i.UNITARIO = Numero(itens, QStringLiteral("UNITARIO"));
        i.TOTAL = Numero(itens, QStringLiteral("TOTAL"));
        i.aliqic = Numero(itens, QStringLiteral("ALIQIC"));
        i.basest = Numero(itens, QStringLiteral("BASEST"));
        i.MVA = Numero(itens, QStringLiteral("MVA"));
        i.ALIQST = Numero(itens, QStringLiteral("ALIQST"));
        i.ICMSST = Numero(itens, QStringLiteral("ICMSST"));
        i.cstipi = Texto(itens, QStringLiteral("CSTIPI")).trimmed();
        i.baipi = Numero(itens, QStringLiteral("BAIPI"));
        i.aliqip = Numero(itens, QStringLiteral("ALIQIP"));
        i.ipi = Numero(itens, QStringLiteral("IPI"));
        // Each product code is listed once, however many items carry it, and exactly as stored,
        // since the builder looks products up by that same untrimmed CODIG.
        if (!codigos.contains(i.CODIG))
            codigos << i.CODIG;
        n.itens.push_back(std::move(i));
    }
    n.produtos = LerProdutosCadastro(con, codigos);

    const TZQuery cfop = Aberta(con, QStringLiteral("select NATU from COD_FIS where CODNO = :CODNO"),
                                QStringLiteral("CODNO"), n.COD);
    // Without a matching COD_FIS row, NATU stays empty.
    if (!cfop.IsEmpty())
        n.NATU = Texto(cfop, QStringLiteral("NATU"));

    const TZQuery cli = Aberta(con,
                               QStringLiteral("select COMERC, FONE, CEP, ENDERECO, NUMERO, COMPL, BAIRRO, MUN, UF, IESTA "
                                              "from ARQCLIC where CODIGO = :CODIGO"),
                               QStringLiteral("CODIGO"), n.CODIGO);
    if (!cli.IsEmpty()) {
        // The values are matched to TClienteNFe by position, so their order must follow its
        // fields. The closing 0 holds the place of cMun, which is looked up next from the state
        // and town in capitals.
        TClienteNFe c{Texto(cli, QStringLiteral("COMERC")), Texto(cli, QStringLiteral("FONE")),
                      Texto(cli, QStringLiteral("CEP")),    Texto(cli, QStringLiteral("ENDERECO")),
                      Texto(cli, QStringLiteral("NUMERO")), Texto(cli, QStringLiteral("COMPL")),
                      Texto(cli, QStringLiteral("BAIRRO")), Texto(cli, QStringLiteral("MUN")),
                      Texto(cli, QStringLiteral("UF")),     Texto(cli, QStringLiteral("IESTA")), 0};
        c.cMun = SharedRoutines::fLocCodCidade(con, c.UF.toUpper(), c.MUN.toUpper());
        n.cliente = std::move(c);
    }

    if (!n.CGC3.isEmpty()) {
        // By its code first: a code and another carrier's CNPJ never look alike.
        const TZQuery tr = Aberta(con,
                                  QStringLiteral("select first 1 COMERC, CGC, IESTA, ENDERECO, NUMERO, MUN, UF, PLACA "
                                                 "from ARQCLIT, (select cast(:K as varchar(18)) as K from rdb$database) "
                                                 "where CODIGO = K or CGC = K order by case when CODIGO = K then 0 else 1 end"),
                                  QStringLiteral("K"), n.CGC3);
        if (!tr.IsEmpty())
            n.transportadora = TTransportadoraNFe{
                Texto(tr, QStringLiteral("COMERC")),   Texto(tr, QStringLiteral("CGC")),
                Texto(tr, QStringLiteral("IESTA")),    Texto(tr, QStringLiteral("ENDERECO")),
                Texto(tr, QStringLiteral("NUMERO")),   Texto(tr, QStringLiteral("MUN")),
                Texto(tr, QStringLiteral("UF")),       Texto(tr, QStringLiteral("PLACA"))};
    }
    return n;
}

QString TextoProtocoloNFe(const TProcNFe &proc)
{
    // The order and the single blanks are a fixed layout that ChaveDoProtocoloNFe cuts by
    // position, so a change here needs the same change there.
    return proc.nProt + u' ' + proc.chNFe + u' ' +
           FormatDateTime(QStringLiteral("dd/mm/yyyy hh:nn:ss"), proc.dhRecbto) + u' ' + proc.digVal;
}

// Takes the access key out of the text made above: a protocol number of 15 digits and a blank fill
// positions 0 to 15, so the 44 digits of the key start at 16. Text too short to reach that
// position gives an empty string.
QString ChaveDoProtocoloNFe(const QString &proto) { return proto.mid(16, 44).trimmed(); }
