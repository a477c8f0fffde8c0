#include "app/sync/master_import.h"

#include "app/sync/legacy_values.h"
#include "app/sync/sync_progress.h"
#include "platform/db/z_connection.h"
#include "platform/db/z_query.h"
#include "platform/dbf/dbf.h"
#include "platform/dbf/dbf_connection.h"

#include <QHash>
#include <optional>
#include <QStringList>

namespace {

constexpr int kLinhasPorLote = 500;

constexpr TCampoCadastro kCamposClientes[] = {
    {u"CODIGO", true}, {u"COMERC", true}, {u"CGC", true},    {u"UF", true},   {u"FANTASI", true},
    {u"ENDERECO", true}, {u"NUMERO", true}, {u"COMPL", true}, {u"BAIRRO", true}, {u"MUN", true},
    {u"CEP", true},    {u"FONE", true},   {u"IMUNI", true},  {u"IESTA", true},
};

constexpr TCampoCadastro kCamposProdutos[] = {
    {u"CODIG", true},  {u"BARRAC", true}, {u"DESCR", true}, {u"UNITA", true},  {u"VENDA", false},
    {u"COEFI", false}, {u"CLFISCAL", true}, {u"CFOP", true}, {u"CEST", true},  {u"CST", true},
    {u"ICMG", false},  {u"CSTS", true},   {u"CSTPIS", true}, {u"CSTCOFINS", true},
};

QString Nome(const TCampoCadastro &c) { return QString::fromUtf16(c.nome); }

// The code as Firebird compares it: trailing blanks do not count.
QString ChaveComparada(const QString &codigo)
{
    qsizetype n = codigo.size();
    while (n > 0 && codigo[n - 1] == u' ')
        --n;
    return codigo.left(n);
}

QVariant Mapeado(const TCampoCadastro &campo, const QVariant &lido)
{
    return campo.texto ? QVariant(TextoLegado(lido).toUpper()) : lido;
}

QString Insercao(const TCadastroLegado &cad)
{
    QStringList colunas, parametros;
    for (const TCampoCadastro &c : cad.campos) {
        colunas << Nome(c);
        parametros << u':' + Nome(c);
    }
    return QStringLiteral("insert into %1 (%2) values (%3)")
        .arg(cad.tabela, colunas.join(u", "), parametros.join(u", "));
}

// The update of the row(s) of the code; by record key it takes the record
// straight away (the code has no index), the code checked again.
QString Atualizacao(const TCadastroLegado &cad, bool porRegistro)
{
    QStringList atribuicoes;
    for (const TCampoCadastro &c : cad.campos.subspan(1))
        atribuicoes << Nome(c) + QStringLiteral(" = :") + Nome(c);
    return QStringLiteral("update %1 set %2 where %3%4 = :%4")
        .arg(cad.tabela, atribuicoes.join(u", "),
             porRegistro ? QStringLiteral("RDB$DB_KEY = substring(char_to_uuid(:REGISTRO) from 1 for 8) and ")
                         : QString(),
             cad.Chave());
}

// The codes of the program's rows, each with the keys of its records (as
// text: the driver passes only text and numbers).
QHash<QString, QStringList> CodigosExistentes(TZConnection &conexFDB, const TCadastroLegado &cad)
{
    TZQuery qryConsultaFB(&conexFDB);
    qryConsultaFB.SQL.Add(QStringLiteral("select %1, uuid_to_char(RDB$DB_KEY || x'0000000000000000') as REGISTRO "
                                         "from %2").arg(cad.Chave(), cad.tabela));
    qryConsultaFB.Open();
    QHash<QString, QStringList> codigos;
    codigos.reserve(qryConsultaFB.RecordCount());
    for (qryConsultaFB.First(); !qryConsultaFB.Eof(); qryConsultaFB.Next())
        codigos[ChaveComparada(qryConsultaFB.FieldByName(cad.Chave()).AsString())]
            << qryConsultaFB.FieldByName(QStringLiteral("REGISTRO")).AsString().trimmed();
    return codigos;
}

// The legacy fields found once in the header (a missing one raises its
// error when it is read).
struct TCamposLidos {
    QList<int> indices;
    QStringList nomes;

    void Procura(const dbf::DbfHeader &h, const QString &nome)
    {
        indices << h.FieldIndex(nome);
        nomes << nome;
    }
    QVariant Valor(const dbf::DbfRecord &r, qsizetype i) const
    {
        return indices[i] >= 0 ? r.Value(indices[i]) : r.Value(nomes[i]);
    }
};

// The import's statements, each prepared once for the batch running: a
// statement prepared anew for every row costs more than running it.
class TGravacao {
public:
    TGravacao(TZConnection &conexFDB, const TCadastroLegado &cad) : FCadastro(cad), FInsercao(&conexFDB),
        FAtualizacao(&conexFDB), FPorRegistro(&conexFDB)
    {
        FInsercao.SQL.Add(Insercao(cad));
        FAtualizacao.SQL.Add(Atualizacao(cad, false));
        FPorRegistro.SQL.Add(Atualizacao(cad, true));
    }

    int Insere(const QList<QVariant> &valores) { return Grava(FInsercao, valores); }
    int Atualiza(const QList<QVariant> &valores) { return Grava(FAtualizacao, valores); }
    int AtualizaRegistro(const QList<QVariant> &valores, const QString &registro)
    {
        FPorRegistro.ParamByName(QStringLiteral("REGISTRO")).SetAsString(registro);
        return Grava(FPorRegistro, valores);
    }
    // At the end of a batch's transaction: the next batch prepares again.
    void FechaLote()
    {
        for (TZQuery *q : {&FInsercao, &FAtualizacao, &FPorRegistro})
            q->Unprepare();
    }

private:
    // Writes the mapped values with the statement given.
    int Grava(TZQuery &qry, const QList<QVariant> &valores)
    {
        qry.Prepare();
        for (std::size_t i = 0; i < FCadastro.campos.size(); ++i)
            qry.ParamByName(Nome(FCadastro.campos[i])).SetValue(valores[i]);
        qry.ExecSQL();
        return qry.RowsAffected();
    }

    const TCadastroLegado &FCadastro;
    TZQuery FInsercao, FAtualizacao, FPorRegistro;
};

} // namespace

const TCadastroLegado kCadastroClientes{
    QStringLiteral("arqclic.dbf"), QStringLiteral("ARQCLIC"), kCamposClientes, QStringLiteral("DATA_HORA_CLI"),
    QStringLiteral("Deseja Importar Todos os Clientes?"), false};

const TCadastroLegado kCadastroProdutos{
    QStringLiteral("itens.dbf"), QStringLiteral("ITENS"), kCamposProdutos, QStringLiteral("DATA_HORA_PROD"),
    QStringLiteral("Deseja Importar Todos os Produtos?"), true};

bool TImportacaoCadastro::Alterado(const QVariant &carimboLegado) const
{
    TDateTime gravado, legado;
    if (!LerDataHora(carimboGravado, gravado) || !LerDataHora(carimboLegado, legado))
        return true;
    return legado > gravado;
}

int TImportacaoCadastro::Executa(TZConnection &conexFDB, dbf::DbfConnection &legado,
                                 TProgressoSync &progresso) const
{
    dbf::DbfTable tabela = legado.Table(cadastro.tabelaLegado);
    if (carimboGravado.isEmpty()) {
        try {
            tabela.Update({}, {dbf::DbfAssignment::Set(kCarimboLegado, CarimboDataHora(inicio))});
        } catch (const std::exception &) {
            // as the legacy statement's error: the rows keep their stamps
        }
    }
    dbf::DbfFilter filtro;
    if (cadastro.filtraGrupo && !grupo.isEmpty())
        filtro.append({QStringLiteral("grupo"), grupo});
    const QList<dbf::DbfRecord> linhas = tabela.Select(filtro);
    progresso.Inicia(static_cast<int>(linhas.size()));

    TCamposLidos campos;
    const dbf::DbfHeader cabecalho = tabela.Header();
    for (const TCampoCadastro &c : cadastro.campos)
        campos.Procura(cabecalho, Nome(c));
    const qsizetype carimbo = campos.indices.size();
    campos.Procura(cabecalho, kCarimboLegado);

    QHash<QString, QStringList> existentes = CodigosExistentes(conexFDB, cadastro);
    TGravacao gravacao(conexFDB, cadastro);
    int escritos = 0;
    // Rows are committed in batches (a commit a row waits for the disk each
    // time); a failing statement is undone alone, so the rows before it are
    // committed before its error goes on.
    std::optional<TZTransaction> lote;
    const auto fechaLote = [&] {
        gravacao.FechaLote();
        if (lote)
            lote->Commit();
        lote.reset();
    };
    try {
        for (const dbf::DbfRecord &r : linhas) {
            const QString codigo = ChaveComparada(TextoLegado(campos.Valor(r, 0)));
            const bool existe = existentes.contains(codigo);
            if (!existe || modo == TModoImportacao::Todos || Alterado(campos.Valor(r, carimbo))) {
                QList<QVariant> valores;
                for (std::size_t i = 0; i < cadastro.campos.size(); ++i)
                    valores << Mapeado(cadastro.campos[i], campos.Valor(r, i));
                if (!lote)
                    lote.emplace(conexFDB);
                if (!existe) {
                    gravacao.Insere(valores);
                    existentes.insert(codigo, {});
                } else {
                    int gravados = 0;
                    for (const QString &registro : existentes.value(codigo))
                        gravados += gravacao.AtualizaRegistro(valores, registro);
                    if (gravados == 0) // a row inserted in this run, or moved meanwhile
                        gravacao.Atualiza(valores);
                }
                if (++escritos % kLinhasPorLote == 0)
                    fechaLote();
            }
            progresso.Avanca();
        }
        fechaLote();
    } catch (...) {
        fechaLote();
        throw;
    }

    TZQuery qryComandoFB(&conexFDB);
    qryComandoFB.SQL.Add(QStringLiteral("update NFCE_PARAM set %1 = :CARIMBO").arg(cadastro.colunaCarimbo));
    qryComandoFB.ParamByName(QStringLiteral("CARIMBO")).SetAsString(CarimboDataHora(inicio));
    qryComandoFB.ExecSQL();
    return escritos;
}

QString fCarimboGravado(TZConnection &conexFDB, const TCadastroLegado &cadastro)
{
    TZQuery qryConsultaFB(&conexFDB);
    qryConsultaFB.SQL.Add(QStringLiteral("select %1 as CARIMBO from NFCE_PARAM").arg(cadastro.colunaCarimbo));
    qryConsultaFB.Open();
    return qryConsultaFB.IsEmpty() ? QString() : qryConsultaFB.FieldByName(QStringLiteral("CARIMBO")).AsString();
}
