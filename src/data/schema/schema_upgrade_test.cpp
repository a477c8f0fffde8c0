/*
 * Runs the schema upgrade against temporary Firebird databases and compares the resulting
 * catalogue, the mark, the rows and the message boxes with what is expected. A test brings a
 * database to a chosen step, either through a run from mark 0 or by sending the step statements
 * directly, then runs pAtualizaFB with an in-memory mark and a scripted set of boxes. The
 * reference tables below are shared by the tests that read the catalogue back, so a new schema
 * step that changes a table, key, generator or trigger has to be mirrored there. The step numbers
 * written in the tests (175, 185 to 187, 225, 226, 233, 234) are tied to positions in the step
 * list and lose their meaning if steps are renumbered. The last test needs no database and checks
 * how an add-column statement is read.
 */
#include "data/schema/schema_upgrade.h"

#include "data/schema/column_type.h"
#include "data/schema/schema_steps.h"
#include "data/schema/schema_test_support.h"
#include "fiscal/core/convert_error.h"
#include "testing/qstring_printer.h"
#include "platform/db/db_error.h"
#include "platform/db/db_test_support.h"
#include "platform/ui/box_script_test_support.h"

#include <gtest/gtest.h>

namespace {

// The mark of a database at the program's last step.
const QString kUltima = QString::number(uBancoFB::kUltimoPasso);

// The schema that the whole list gives a new database, as the program's
// tables are documented: columns in order with their types and NOT NULL.
const std::map<QString, QString> kColunasReferencia = {
    {"NFCE_CAPA",
     "CODIGO INTEGER NOT NULL, DATA_NF DATE NOT NULL, HORA_NF TIME NOT NULL, DEST_COD INTEGER, DEST_NOME VARCHAR(150), DEST_ENDERECO VARCHAR(150), DEST_NUM VARCHAR(20), DEST_COMPL VARCHAR(20), DEST_BAIRRO VARCHAR(40), DEST_CIDADE VARCHAR(100), DEST_CODCID INTEGER, DEST_UF VARCHAR(2), DEST_CEP VARCHAR(9), DEST_FONE VARCHAR(15), NUMERO_NF INTEGER, MODELO_NF VARCHAR(2), SERIE_NF VARCHAR(2), CHAVE_NF VARCHAR(44), PROT_NF VARCHAR(30), DT_ENVIO DATE, HORA_ENVIO TIME, STATUS_NF VARCHAR(25), DEST_FANTASIA VARCHAR(150), DEST_INSCMUN VARCHAR(20), DEST_INSCESTADUAL VARCHAR(20), DEST_CPF_CNPJ VARCHAR(20), CAM_XML VARCHAR(400), PROT_NF_CANC VARCHAR(30), DT_ENVIO_CANC DATE, HORA_ENVIO_CANC TIME, TP_PGTO INTEGER, SUBTOTAL NUMERIC(16,2), DESC_VLR NUMERIC(16,2), DESC_PERC NUMERIC(5,3), TOTAL NUMERIC(16,2), VLR_REC NUMERIC(16,2), VLR_TROCO NUMERIC(16,2), VBASEICMS NUMERIC(16,2), VLR_ICMS NUMERIC(16,2), VLR_PIS NUMERIC(16,2), VLR_COFINS NUMERIC(16,2), BC_IBSCBS NUMERIC(16,2), VLR_IBSUF NUMERIC(16,2), VLR_IBSMUN NUMERIC(16,2), VLR_IBS NUMERIC(16,2), VLR_CBS NUMERIC(16,2)"},
    {"NFCE_ITENS",
     "COD_CAPA_NF INTEGER NOT NULL, COD_PROD VARCHAR(13) NOT NULL, NOME_PROD VARCHAR(140) NOT NULL, COD_BARRA VARCHAR(13) NOT NULL, UN_PROD VARCHAR(6) NOT NULL, QUANT_VEND DOUBLE PRECISION NOT NULL, PR_VENDA DOUBLE PRECISION NOT NULL, VLR_TOTAL DOUBLE PRECISION NOT NULL, SEQ INTEGER NOT NULL, CFOP VARCHAR(4), CEST VARCHAR(8), NCM VARCHAR(10), CST VARCHAR(3), CSTPIS VARCHAR(3), CSTCOFINS VARCHAR(3), ICMSBC FLOAT, ALIQICMS DOUBLE PRECISION, VLRICMS DOUBLE PRECISION, BCPIS DOUBLE PRECISION, ALIQPIS DOUBLE PRECISION, VLRPIS DOUBLE PRECISION, BCCOFINS DOUBLE PRECISION, ALIQCOFINS DOUBLE PRECISION, VLRCOFINS DOUBLE PRECISION, VLR_DESC DOUBLE PRECISION, EST_EXPO VARCHAR(1), EST_EXPO_CANC VARCHAR(1), CST_IBSCBS VARCHAR(3), CCLASSTRIB VARCHAR(6), BC_IBSCBS NUMERIC(16,2), ALIQ_IBSUF NUMERIC(7,4), ALIQEFET_IBSUF NUMERIC(7,4), VLR_IBSUF NUMERIC(16,2), ALIQ_IBSMUN NUMERIC(7,4), ALIQEFET_IBSMUN NUMERIC(7,4), VLR_IBSMUN NUMERIC(16,2), VLR_IBS NUMERIC(16,2), ALIQ_CBS NUMERIC(7,4), ALIQEFET_CBS NUMERIC(7,4), VLR_CBS NUMERIC(16,2), PRED_IBS NUMERIC(7,4), PRED_CBS NUMERIC(7,4)"},
    {"NFCE_PGTO",
     "COD_CAPA_NF INTEGER NOT NULL, COD_FORMA INTEGER NOT NULL, DESC_FORMA VARCHAR(100) NOT NULL, VLR_FORMA FLOAT NOT NULL"},
    {"NFCE_LOTE",
     "REG INTEGER NOT NULL, DATA DATE NOT NULL, HORA TIME NOT NULL, NOTA INTEGER NOT NULL, COMANDO VARCHAR(200) NOT NULL, RETORNO BLOB NOT NULL"},
    {"ITENS",
     "CODIG VARCHAR(13), BARRAC VARCHAR(14), DESCR VARCHAR(120), UNITA VARCHAR(6), VENDA NUMERIC(16,2), COEFI NUMERIC(8,4), CLFISCAL VARCHAR(13), CFOP VARCHAR(4), CEST VARCHAR(7), CST VARCHAR(3), ICMG NUMERIC(8,2), CSTS VARCHAR(3), CSTPIS VARCHAR(2), CSTCOFINS VARCHAR(2), ESTOQUE DOUBLE PRECISION, FORNECEDOR VARCHAR(200), CUSTO NUMERIC(16,2), ICM_ST NUMERIC(4,2), SUBIV NUMERIC(4,2), IPI NUMERIC(4,2), PLIQUI NUMERIC(4,2), PBRUTO NUMERIC(4,2), CST_IBSCBS VARCHAR(3), CCLASSTRIB VARCHAR(6), PREDBC NUMERIC(9,4), PREDBCST NUMERIC(9,4)"},
    {"ARQCLIC",
     "CODIGO VARCHAR(5), COMERC VARCHAR(80), CGC VARCHAR(18), UF VARCHAR(2), FANTASI VARCHAR(80), ENDERECO VARCHAR(50), NUMERO VARCHAR(6), COMPL VARCHAR(10), BAIRRO VARCHAR(45), MUN VARCHAR(45), CEP VARCHAR(10), FONE VARCHAR(15), IMUNI VARCHAR(14), IESTA VARCHAR(15), TIPO VARCHAR(1), EMAIL VARCHAR(50)"},
    {"ARQFOR",
     "CODIGO VARCHAR(5), COMERC VARCHAR(80), CGC VARCHAR(18), UF VARCHAR(2), FANTASI VARCHAR(80), ENDERECO VARCHAR(50), NUMERO VARCHAR(6), COMPL VARCHAR(20), BAIRRO VARCHAR(45), MUN VARCHAR(45), CEP VARCHAR(10), FONE VARCHAR(15), IMUNI VARCHAR(14), IESTA VARCHAR(15)"},
    {"ARQCLIT",
     "CODIGO VARCHAR(5), COMERC VARCHAR(60), FANTASI VARCHAR(60), ENDERECO VARCHAR(100), NUMERO VARCHAR(10), COMPL VARCHAR(20), CONTATO VARCHAR(20), BAIRRO VARCHAR(40), MUN VARCHAR(100), UF VARCHAR(2), CEP VARCHAR(9), FONE VARCHAR(20), IESTA VARCHAR(15), IMUNI VARCHAR(14), CGC VARCHAR(18), PLACA VARCHAR(11)"},
    {"COD_FIS",
     "CODNO VARCHAR(4), NATU VARCHAR(50), TR VARCHAR(1), IP VARCHAR(1)"},
    {"COMPRAS_CAP",
     "REG INTEGER NOT NULL, DATA DATE NOT NULL, HORA TIME NOT NULL, DOCUMENTO VARCHAR(10) NOT NULL, FORNEC VARCHAR(5) NOT NULL, TOTAL DOUBLE PRECISION, BICMS NUMERIC(16,2), VLRICMS NUMERIC(16,2), VLRIPI NUMERIC(16,2), BICMS_ST NUMERIC(16,2), VLRICMS_ST NUMERIC(16,2), TOTAL_PROD NUMERIC(16,2), CHAVE_NFE VARCHAR(44), VLRFRETE NUMERIC(16,2), VLRSEGURO NUMERIC(16,2), VLRDESCONTO NUMERIC(16,2), DATA_EMISSAO DATE, INFO_BICMS NUMERIC(16,2), INFO_VICMS NUMERIC(16,2), INFO_BICMSST NUMERIC(16,2), INFO_VICMSST NUMERIC(16,2), INFO_BIPI NUMERIC(16,2), INFO_VIPI NUMERIC(16,2), INFO_FRETE NUMERIC(16,2), INFO_SEGURO NUMERIC(16,2), INFO_DESCONTO NUMERIC(16,2), INFO_VPIS NUMERIC(16,2), INFO_VCOFINS NUMERIC(16,2), INFO_VOUTROS NUMERIC(16,2), INFO_TOTPROD NUMERIC(16,2), INFO_VTOTNF NUMERIC(16,2), VLROUTRAS NUMERIC(16,2), SERIE_NF VARCHAR(3), MODELO_NF VARCHAR(2)"},
    {"COMPRAS_ITENS",
     "REG INTEGER NOT NULL, COD_PROD VARCHAR(13) NOT NULL, DESC_PROD VARCHAR(200) NOT NULL, QUANT DOUBLE PRECISION NOT NULL, V_UNIT DOUBLE PRECISION NOT NULL, V_TOTAL DOUBLE PRECISION, BICMS NUMERIC(16,2), ALIQICMS NUMERIC(4,2), VLRICMS NUMERIC(16,2), BICMS_ST NUMERIC(16,2), MVA_ICMS_ST NUMERIC(4,2), ALIQICMS_ST NUMERIC(4,2), VLRICMS_ST NUMERIC(16,2), BPIS NUMERIC(16,2), ALIQPIS NUMERIC(4,2), VLRPIS NUMERIC(16,2), CST VARCHAR(4), CST_PIS VARCHAR(4), CST_COFINS VARCHAR(4), CFOP VARCHAR(4), BCOFINS NUMERIC(16,2), ALIQCOFINS NUMERIC(4,2), VLRCOFINS NUMERIC(16,2), BIPI NUMERIC(16,2), ALIQIPI NUMERIC(4,2), VLRIPI NUMERIC(16,2), FRETE_RAT NUMERIC(16,2), SEGURO_RAT NUMERIC(16,2), DESCONTO NUMERIC(16,2), OUTROS_RAT NUMERIC(16,2), CST_IPI VARCHAR(4), RED_BC NUMERIC(4,2), RED_BC_ST NUMERIC(4,2), CST_IBSCBS VARCHAR(3), CCLASSTRIB VARCHAR(6), BC_IBSCBS NUMERIC(16,2), ALIQ_IBSUF NUMERIC(7,4), VLR_IBSUF NUMERIC(16,2), ALIQ_IBSMUN NUMERIC(7,4), VLR_IBSMUN NUMERIC(16,2), ALIQ_CBS NUMERIC(7,4), VLR_CBS NUMERIC(16,2)"},
    {"AJUSTE_EST",
     "CODIGO_AJUS INTEGER NOT NULL, COD_PROD VARCHAR(13) NOT NULL, QUANT DOUBLE PRECISION NOT NULL, QUANT_AJUST DOUBLE PRECISION NOT NULL, DATA DATE NOT NULL, FORNECEDOR VARCHAR(200)"},
    {"MOV_AVULSA_PROD",
     "REG INTEGER NOT NULL, DATA DATE NOT NULL, COD_PROD VARCHAR(13) NOT NULL, TP_MOV VARCHAR(3), QUANT DOUBLE PRECISION NOT NULL"},
    {"CEST",
     "CEST VARCHAR(9) NOT NULL, NCM VARCHAR(8) NOT NULL, DESCRICAO VARCHAR(100) NOT NULL"},
    {"CODIGO_CID",
     "UF VARCHAR(2) NOT NULL, CIDADE VARCHAR(150) NOT NULL, CODMUN INTEGER NOT NULL"},
    {"EMPRESA",
     "EMPRESA VARCHAR(200), UF VARCHAR(2), CGC VARCHAR(18), IESTA VARCHAR(20), FANTASIA VARCHAR(200), TEL VARCHAR(20), CEP VARCHAR(9), LOGRADOURO VARCHAR(100), NUMERO VARCHAR(10), COMPLEMENTO VARCHAR(30), BAIRRO VARCHAR(50), CIDADE VARCHAR(80), INSCMU VARCHAR(20), RAMOATIV VARCHAR(20), EMAIL VARCHAR(100), CRT VARCHAR(1), ORIGEM VARCHAR(1)"},
    {"ARQ_SAI",
     "NR_NF VARCHAR(10), DTEMI DATE, DTENT DATE, SERIE VARCHAR(3), COD VARCHAR(4), UF VARCHAR(2), VR_CONT NUMERIC(16,2), LIQUOTA NUMERIC(16,2), BA_ICM NUMERIC(16,2), IS_ICM NUMERIC(16,2), VR_ICM NUMERIC(16,2), BA_IPI NUMERIC(16,2), IS_IPI NUMERIC(16,2), VR_IPI NUMERIC(16,2), OUTRAS NUMERIC(16,2), PERIODO DATE, OBS VARCHAR(1), SERVICO VARCHAR(1), ESPE VARCHAR(5), CGC1 VARCHAR(18), FIRMA VARCHAR(45), CODIGO VARCHAR(5), SUBBAS NUMERIC(16,2), SUBICM NUMERIC(16,2), CONDPA VARCHAR(100), REPRES VARCHAR(18), HORAS VARCHAR(5), MARCA VARCHAR(10), NUMERO VARCHAR(10), LIQUIDO VARCHAR(15), BRUTO VARCHAR(15), VR_FRE NUMERIC(16,2), FRETE VARCHAR(1), SEGURO NUMERIC(16,2), DESPESA NUMERIC(16,2), PLACA VARCHAR(12), QUANTRA VARCHAR(12), ESPETRA VARCHAR(24), COBRAN VARCHAR(100), ENTREG VARCHAR(100), ENTRE1 VARCHAR(100), ENTRE2 VARCHAR(100), ENTRE3 VARCHAR(100), ENTRE4 VARCHAR(100), ENTRE5 VARCHAR(100), TOTDUP NUMERIC(16,2), TOTDUP2 NUMERIC(16,2), OBSIS VARCHAR(100), TIPAG VARCHAR(2), CORPO1 VARCHAR(100), CORPO2 VARCHAR(100), CORPO3 VARCHAR(100), CORPO4 VARCHAR(100), CORPO5 VARCHAR(100), CORPO6 VARCHAR(100), TPRODU NUMERIC(16,2), CONTATO VARCHAR(30), MODELO VARCHAR(2), PROTO VARCHAR(200), DESCONTO NUMERIC(16,2), ENTRE6 VARCHAR(100), ENTRE7 VARCHAR(100), ENTRE8 VARCHAR(100), ENTRE9 VARCHAR(100), ENTRE10 VARCHAR(100), ENTRE11 VARCHAR(100), ENTRE12 VARCHAR(100), ENTRE13 VARCHAR(100), ENTRE14 VARCHAR(100), TBAND VARCHAR(2), STATUS_NFE VARCHAR(50), FIL1 VARCHAR(1), CGC3 VARCHAR(18), FIRMA3 VARCHAR(45), CAM_XML VARCHAR(400), CHAVE_NF VARCHAR(44), STATUS_NF VARCHAR(25), PROT_NF_CANC VARCHAR(30), DT_ENVIO_CANC DATE, HORA_ENVIO_CANC TIME, DH_EMISSAO TIMESTAMP, BC_IBSCBS NUMERIC(16,2), VLR_IBSUF NUMERIC(16,2), VLR_IBSMUN NUMERIC(16,2), VLR_IBS NUMERIC(16,2), VLR_CBS NUMERIC(16,2)"},
    {"ARQ_SAI1",
     "NR_NF VARCHAR(8), ESPE VARCHAR(5), MODELO VARCHAR(5), SEQ NUMERIC(16,2), CODIG VARCHAR(13), DESCR VARCHAR(130), UNI VARCHAR(6), CST VARCHAR(3), QTD NUMERIC(18,6), UNITARIO NUMERIC(18,6), TOTAL NUMERIC(12,2), ALIQIC NUMERIC(11,2), ICM NUMERIC(12,2), BAICM NUMERIC(12,2), BAIPI NUMERIC(12,2), ALIQIP NUMERIC(11,2), IPI NUMERIC(12,2), REDUCAO NUMERIC(9,4), CFOP VARCHAR(4), DTEN DATE, CSTS VARCHAR(3), VRDESC NUMERIC(12,2), CSTIPI VARCHAR(2), CSTPIS VARCHAR(2), CSTCOF VARCHAR(2), ALCOF NUMERIC(10,2), ALPIS NUMERIC(10,2), MVA NUMERIC(6,2), TR VARCHAR(1), ORIGEM VARCHAR(1), ALIQST NUMERIC(12,4), ICMSST NUMERIC(16,4), BASEST NUMERIC(16,4), FRETE NUMERIC(12,2), MODBC VARCHAR(1), MODBST VARCHAR(1), CALC_IPI VARCHAR(1), PLIQ NUMERIC(10,4), PBRUTO NUMERIC(10,4), RISENTO NUMERIC(10,4), ROUTRASDES NUMERIC(10,4), SEGURO NUMERIC(10,4), ROUTRAS NUMERIC(10,4), REDUCAOST NUMERIC(9,4), CST_IBSCBS VARCHAR(3), CCLASSTRIB VARCHAR(6), BC_IBSCBS NUMERIC(16,2), ALIQ_IBSUF NUMERIC(7,4), VLR_IBSUF NUMERIC(16,2), ALIQ_IBSMUN NUMERIC(7,4), VLR_IBSMUN NUMERIC(16,2), ALIQ_CBS NUMERIC(7,4), VLR_CBS NUMERIC(16,2), PRED_IBS NUMERIC(7,4), PRED_CBS NUMERIC(7,4)"},
};

// Compared as a whole list, so the order counts: by table, then by constraint name. The kind is
// spelled out because names mislead: FK_CODIGO_CID and FK_NFCE_FORMA are unique constraints, not
// foreign keys. INDEX appears on the entries whose index has a different name from the constraint,
// and the arrow gives the table and column a foreign key refers to.
const QStringList kRestricoesReferencia = {
    "ARQ_SAI UNIQUE UNQ_ARQ_SAI_NR_NF_SERIE (NR_NF, SERIE)",
    "CODIGO_CID UNIQUE FK_CODIGO_CID (UF, CIDADE) INDEX PK_CODIGO_CID",
    "COMPRAS_CAP PRIMARY KEY PK_COMPRAS_CAP (REG)",
    "COMPRAS_ITENS FOREIGN KEY FK_COMPRA_ITENS (REG) -> COMPRAS_CAP (REG)",
    "MOV_AVULSA_PROD PRIMARY KEY PK_MOV_EST (REG)",
    "NFCE_CAPA PRIMARY KEY PK_NFCE_CAPA (CODIGO)",
    "NFCE_ITENS FOREIGN KEY FK_NFCE_ITENS (COD_CAPA_NF) -> NFCE_CAPA (CODIGO)",
    "NFCE_LOTE PRIMARY KEY PK_NFCE_LOTE (REG)",
    "NFCE_PGTO UNIQUE FK_NFCE_FORMA (COD_FORMA, COD_CAPA_NF) INDEX PK_NFCE_FORMA",
    "NFCE_PGTO FOREIGN KEY FK_NFCE_PGTO (COD_CAPA_NF) -> NFCE_CAPA (CODIGO)",
};

// One generator for each of the four tables whose key is filled on insert. The names follow no
// single pattern (GEN_MOV_EST_REG serves MOV_AVULSA_PROD), so they must be copied from the steps
// rather than derived from the table name.
const QStringList kGeradoresReferencia = {"GEN_COMPRAS_CAP_REG", "GEN_MOV_EST_REG", "GEN_NFCE_CAPA_ID",
                                          "GEN_NFCE_LOTE_ID"};

// An entry holds the trigger name, its table, when it fires, its position and whether it is
// active. A trigger left inactive by a step would therefore show up as a difference, although its
// name is still in the catalogue.
const QStringList kGatilhosReferencia = {
    "COMPRAS_CAP_REG COMPRAS_CAP BEFORE INSERT POSITION 0 ACTIVE",
    "MOV_EST_REG MOV_AVULSA_PROD BEFORE INSERT POSITION 0 ACTIVE",
    "NFCE_CAPA_CODIGO NFCE_CAPA BEFORE INSERT POSITION 0 ACTIVE",
    "NFCE_LOTE_REG NFCE_LOTE BEFORE INSERT POSITION 0 ACTIVE",
};

// Turns a database error into its message so that a test can look for a constraint name in it. An
// empty result means that the statement was accepted. Some callers drop the result on purpose, to
// go on past a statement that is expected to be refused.
QString ErroDe(TZConnection &con, const QString &sql)
{
    // Database errors are the ones turned into text; another kind of exception passes through and
    // fails the calling test.
    try {
        ExecSql(con, sql);
    } catch (const EZSQLException &e) {
        return e.Message();
    }
    return QString();
}

// Runs the list on a new database from mark 0, answering the one box.
void AtualizaDoZero(TZConnection &con)
{
    ScriptedBoxes boxes;
    TMarcaMemoria mark("0");
    TZQuery qryAtuBD(&con);
    pAtualizaFB(qryAtuBD, mark);
}

// Runs steps 1 to last directly, as an installation that stopped there.
void ExecutaAte(TZConnection &con, int last)
{
    // The list has to be loaded before Texto(n) is read below, because here the steps do not pass
    // through pAtualizaFB, which loads it itself.
    uBancoFB::pCarregaSql();
    // The statements go straight to the database, without the repeated-row checks, the holding
    // back or the boxes of a real run, and no mark is moved. A step that fails throws out of the
    // helper, so a test goes on from here only when the whole prefix was accepted.
    for (int n = 1; n <= last; ++n)
        ExecSql(con, uBancoFB::ComSql.Texto(n));
}

} // namespace

// The full path: a new database, mark 0 and the whole list. It checks the mark first, then the
// catalogue, then the table names as isql reports them.
TEST(pAtualizaFB, NewDatabaseFromMarkZeroEndsWithTheProgramsSchema)
{
    TempFirebirdDatabase db;
    TMarcaMemoria mark("0");
    {
        // The inner block ends the query and the box script before the catalogue is read, while
        // the mark is declared outside it because its record is examined afterwards.
        ScriptedBoxes boxes;
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
    }
    // The mark shown and the mark saved are checked apart: the run moves the shown one before
    // sending each step and saves once, after the last. A single save also means that a run broken
    // off halfway leaves the stored mark where it was.
    EXPECT_EQ(mark.texto, kUltima);
    EXPECT_EQ(mark.salvo, kUltima);
    EXPECT_EQ(mark.salvamentos, 1);
    // The size is asserted, not just expected, so that front() and back() are not called on an
    // empty list. The record has one entry for each move of the mark, here from 1 up to the last
    // step.
    ASSERT_EQ(mark.passos.size(), uBancoFB::kUltimoPasso);
    EXPECT_EQ(mark.passos.front(), 1);
    EXPECT_EQ(mark.passos.back(), uBancoFB::kUltimoPasso);

    // Comparing the number of tables catches one that should not exist; the loop then catches a
    // table that is absent or whose columns differ in order, type or NOT NULL, since a table's
    // columns are compared as one string.
    const SchemaCatalog c = LerCatalogo(db.connection);
    EXPECT_EQ(c.colunas.size(), kColunasReferencia.size());
    for (const auto &[tabela, colunas] : kColunasReferencia) {
        const auto it = c.colunas.find(tabela);
        ASSERT_NE(it, c.colunas.end()) << Q(tabela);
        EXPECT_EQ(it->second, colunas) << Q(tabela);
    }
    EXPECT_EQ(Q(c.restricoes), Q(kRestricoesReferencia));
    EXPECT_EQ(Q(c.geradores), Q(kGeradoresReferencia));
    EXPECT_EQ(Q(c.gatilhos), Q(kGatilhosReferencia));

    // The connection is given up before isql is run on the same database file, so this second look
    // at the tables does not depend on the connection that made them.
    db.connection.Disconnect();
    const QString tabelas = RunIsql(db.path, "SHOW TABLES;");
    for (const auto &[tabela, colunas] : kColunasReferencia)
        EXPECT_TRUE(tabelas.contains(tabela)) << Q(tabela) << Q(tabelas);
}

// Checks the generators, the unique key and the foreign keys by storing rows, since a catalogue
// entry alone does not show that a trigger fills a key or that a relation refuses an orphan.
TEST(pAtualizaFB, KeysFromTheGeneratorsAndTheRelationsHold)
{
    TempFirebirdDatabase db;
    AtualizaDoZero(db.connection);
    // The inserts leave out the key column, so a value can come only from the table's trigger.
    // They do give the other NOT NULL columns, or the insert would fail for a reason that has
    // nothing to do with the key.
    const struct {
        QString insert, key, table;
    } comGerador[] = {
        {"insert into NFCE_CAPA (DATA_NF, HORA_NF) values (current_date, current_time)", "CODIGO", "NFCE_CAPA"},
        {"insert into NFCE_LOTE (DATA, HORA, NOTA, COMANDO, RETORNO) values (current_date, current_time, 1, 'ENVIO NFCE', 'ok')",
         "REG", "NFCE_LOTE"},
        {"insert into COMPRAS_CAP (DATA, HORA, DOCUMENTO, FORNEC) values (current_date, current_time, '1', '00001')",
         "REG", "COMPRAS_CAP"},
        {"insert into MOV_AVULSA_PROD (DATA, COD_PROD, QUANT) values (current_date, '1', 1)", "REG", "MOV_AVULSA_PROD"},
    };
    // Three inserts into a table that was empty must give 1, 2 and 3. The rows stay, and the notes
    // 1 and 2 of NFCE_CAPA are the parents of the payments stored further down.
    for (const auto &g : comGerador) {
        for (int i = 0; i < 3; ++i)
            ExecSql(db.connection, g.insert);
        TZQuery q(&db.connection);
        q.SQL.Add(QStringLiteral("select %1 as K from %2 order by 1").arg(g.key, g.table));
        q.Open();
        QList<qint64> keys;
        for (q.First(); !q.Eof(); q.Next())
            keys << q.FieldByName("K").AsInteger();
        EXPECT_EQ(keys, QList<qint64>({1, 2, 3})) << Q(g.table);
    }

    // The pairs (1, 1), (1, 3) and (2, 1) are accepted: one note may have two payment forms and
    // one form may serve two notes. It takes the whole pair (1, 1) a second time, even with
    // another amount, to be refused.
    ExecSql(db.connection, "insert into NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) values (1, 1, 'DINHEIRO', 10)");
    ExecSql(db.connection, "insert into NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) values (1, 3, 'CARTAO', 5)");
    ExecSql(db.connection, "insert into NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) values (2, 1, 'DINHEIRO', 7)");
    const QString dup = ErroDe(db.connection,
                               "insert into NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) values (1, 1, 'DINHEIRO', 1)");
    EXPECT_TRUE(dup.contains("FK_NFCE_FORMA")) << Q(dup);

    // The parents have keys 1 to 3, so 99 belongs to none of them. The remaining NOT NULL columns
    // are filled, which leaves the foreign key as the reason for the refusal.
    const struct {
        QString sql, constraint;
    } orfaos[] = {
        {"insert into NFCE_ITENS (COD_CAPA_NF, COD_PROD, NOME_PROD, COD_BARRA, UN_PROD, QUANT_VEND, PR_VENDA, VLR_TOTAL, SEQ) "
         "values (99, '1', 'X', '1', 'UN', 1, 1, 1, 1)", "FK_NFCE_ITENS"},
        {"insert into NFCE_PGTO (COD_CAPA_NF, COD_FORMA, DESC_FORMA, VLR_FORMA) values (99, 1, 'DINHEIRO', 1)", "FK_NFCE_PGTO"},
        {"insert into COMPRAS_ITENS (REG, COD_PROD, DESC_PROD, QUANT, V_UNIT) values (99, '1', 'X', 1, 1)", "FK_COMPRA_ITENS"},
    };
    for (const auto &o : orfaos) {
        // An orphan that was accepted gives an empty message, which does not contain the
        // constraint name, so that case fails the test too.
        const QString e = ErroDe(db.connection, o.sql);
        EXPECT_TRUE(e.contains(o.constraint)) << Q(e);
    }
}

// Starts just before the exact-decimal migration with rows already stored, and checks that adding,
// copying, dropping and renaming the columns changes neither the cents nor the rows.
TEST(pAtualizaFB, FromMark175TheMoneyColumnsKeepEveryCentAndMoveToTheEnd)
{
    TempFirebirdDatabase db;
    ExecutaAte(db.connection, 175);
    const QStringList valores = {"12.34", "0.01", "99999.99"};
    // The order matters: column number c is bound to the parameter :v followed by c, from v0 to
    // v8. A tenth column would need a :v9 in the insert below as well.
    const QStringList colunas = {"SUBTOTAL", "DESC_VLR", "TOTAL", "VLR_REC", "VLR_TROCO",
                                 "VBASEICMS", "VLR_ICMS", "VLR_PIS", "VLR_COFINS"};
    // Percentages are kept apart from the money values because DESC_PERC becomes NUMERIC(5,3),
    // with three decimals, and 99.999 uses its five digits in full.
    const QStringList percentuais = {"12.345", "0.001", "99.999"};
    for (int i = 0; i < valores.size(); ++i) {
        TZQuery ins(&db.connection);
        ins.SQL.Add(QStringLiteral("insert into NFCE_CAPA (DATA_NF, HORA_NF, DESC_PERC, %1) values (current_date, "
                                   "current_time, :p, :v0, :v1, :v2, :v3, :v4, :v5, :v6, :v7, :v8)")
                        .arg(colunas.join(", ")));
        ins.ParamByName("p").SetAsFloat(percentuais[i].toDouble());
        for (int c = 0; c < colunas.size(); ++c)
            ins.ParamByName(QStringLiteral("v%1").arg(c)).SetAsFloat(valores[i].toDouble());
        ins.ExecSQL();
    }
    {
        ScriptedBoxes boxes;
        TMarcaMemoria mark("175");
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        // The first move of the mark is to 176. Steps up to the mark are looked at as well, for
        // ones held back by rows, but that pass does not move it.
        EXPECT_EQ(mark.passos.front(), 176);
        EXPECT_EQ(mark.salvo, kUltima);
    }
    const SchemaCatalog c = LerCatalogo(db.connection);
    // The comparison covers position as well as type. A column added under a temporary name and
    // then renamed stands after the older ones, which is why the money columns follow TP_PGTO in
    // the reference.
    EXPECT_EQ(c.colunas.at("NFCE_CAPA"), kColunasReferencia.at("NFCE_CAPA"));
    TZQuery q(&db.connection);
    // The keys come from the generator in the order of the inserts, so sorting by CODIGO makes row
    // i the one that holds valores[i] and percentuais[i].
    q.SQL.Add("select * from NFCE_CAPA order by CODIGO");
    q.Open();
    ASSERT_EQ(q.RecordCount(), 3);
    // The comma expression rewinds the query each time the condition is tested, and the inner loop
    // then moves forward i rows. For i = 2 that is First and two Next calls, which reaches the
    // third row.
    for (int i = 0; q.First(), i < 3; ++i) {
        for (int k = 0; k < i; ++k)
            q.Next();
        // The values are compared as text, so a stored 12.34 that came back as 12.339999 would not
        // pass, as it might in a comparison of floating-point numbers with a tolerance.
        EXPECT_EQ(q.FieldByName("DESC_PERC").AsString(), percentuais[i]);
        for (const QString &col : colunas)
            EXPECT_EQ(q.FieldByName(col).AsString(), valores[i]) << Q(col);
    }
}

TEST(pAtualizaFB, AFailedCopyKeepsTheOldColumnAndItsValues)
{
    // A NUMERIC(5,3) is kept by Firebird as a 32-bit integer counting thousandths. The percentage
    // 5000000 would need 5000000000, above the limit of 2147483647, so the copy overflows, while
    // the 200 and the 50 in the same row fit their own columns.
    TempFirebirdDatabase db;
    ExecutaAte(db.connection, 175);
    // A damaged percent beyond what DESC_PERC's new type NUMERIC(5,3) holds
    // makes its copy (step 185) fail.
    ExecSql(db.connection, "insert into NFCE_CAPA (DATA_NF, HORA_NF, SUBTOTAL, DESC_PERC, TOTAL) "
                        "values (current_date, current_time, 200, 5000000, 50)");
    uBancoFB::pCarregaSql();
    {
        ScriptedBoxes boxes;
        // The copy, step 185, fails in the database. The drop and the rename, 186 and 187, depend
        // on it and are not sent, yet they are reported with the same message as a failed step, so
        // three boxes are expected and in this order.
        for (int passo : {185, 186, 187})
            boxes.Expect(MensagemErroPasso(passo, uBancoFB::ComSql.Texto(passo)), "vnFiscor");
        TMarcaMemoria mark("175");
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        // A failure does not stop the run: the mark still reaches the last step, so a later run
        // does not send these three again.
        EXPECT_EQ(mark.salvo, kUltima);
    }
    // Pins step 186 to the drop of the old column. If the list were renumbered, this would show
    // that the step numbers used above no longer mean copy, drop and rename.
    EXPECT_EQ(uBancoFB::ComSql.Texto(186), "ALTER TABLE NFCE_CAPA DROP DESC_PERC");
    // Both columns are still there: DESC_PERC with its value, because the drop was held back, and
    // DESC_PERC_1, created by its add step but null because the copy failed. SUBTOTAL and TOTAL
    // went through their own steps, since a failure holds back just the steps that depend on it.
    TZQuery q(&db.connection);
    q.SQL.Add("select SUBTOTAL, DESC_PERC, DESC_PERC_1, TOTAL from NFCE_CAPA");
    q.Open();
    EXPECT_EQ(q.FieldByName("SUBTOTAL").AsString(), "200");
    EXPECT_EQ(q.FieldByName("DESC_PERC").AsFloat(), 5000000.0);
    EXPECT_TRUE(q.FieldByName("DESC_PERC_1").IsNull());
    EXPECT_EQ(q.FieldByName("TOTAL").AsString(), "50");
}

TEST(pAtualizaFB, FromMark90TheRefilledStepsRunOnce)
{
    TempFirebirdDatabase db;
    ExecutaAte(db.connection, 90);
    TMarcaMemoria mark("90");
    {
        ScriptedBoxes boxes;
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
    }
    // The whole record is compared, not just its ends, so a step that was skipped, repeated or
    // taken out of order after mark 90 would show.
    QList<int> esperados;
    for (int n = 91; n <= uBancoFB::kUltimoPasso; ++n)
        esperados << n;
    EXPECT_EQ(mark.passos, esperados);
    const SchemaCatalog c = LerCatalogo(db.connection);
    for (const QString tabela : {"ARQFOR", "COMPRAS_CAP", "COMPRAS_ITENS", "AJUSTE_EST", "ITENS"})
        EXPECT_EQ(c.colunas.at(tabela), kColunasReferencia.at(tabela)) << Q(tabela);
    EXPECT_EQ(Q(c.gatilhos), Q(kGatilhosReferencia));
}

// With nothing after the mark the main loop does not start, but the save is still made once. The
// empty catalogue also shows that a step with a repeated-row check is not taken for a held-back
// one while its table does not exist.
TEST(pAtualizaFB, AtTheLastStepNothingRunsAndTheMarkIsSaved)
{
    TempFirebirdDatabase db;
    ScriptedBoxes boxes;
    TMarcaMemoria mark(kUltima);
    TZQuery qryAtuBD(&db.connection);
    pAtualizaFB(qryAtuBD, mark);
    EXPECT_TRUE(mark.passos.isEmpty());
    EXPECT_EQ(mark.salvo, kUltima);
    EXPECT_EQ(mark.salvamentos, 1);
    EXPECT_TRUE(LerCatalogo(db.connection).colunas.empty());
}

// The mark is converted before a step is looked at, so a bad one leaves the database empty and the
// mark unsaved. Text that merely begins with digits, such as 12x or 1.5, is refused whole and not
// read as 12 or 1.
TEST(pAtualizaFB, AMarkThatIsNotAnIntegerStopsBeforeTheFirstStep)
{
    TempFirebirdDatabase db;
    for (const QString marca : {"", "abc", "12x", "1.5"}) {
        ScriptedBoxes boxes;
        TMarcaMemoria mark(marca);
        TZQuery qryAtuBD(&db.connection);
        EXPECT_THROW(pAtualizaFB(qryAtuBD, mark), EConvertError) << Q(marca);
        EXPECT_TRUE(mark.passos.isEmpty());
        EXPECT_EQ(mark.salvamentos, 0);
    }
    EXPECT_TRUE(LerCatalogo(db.connection).colunas.empty());
}

TEST(pAtualizaFB, AColumnAlreadyAddedWithItsTypeIsDoneAndAnotherTypeStillFails)
{
    // The statement is written out here rather than read from the list, which is not loaded yet at
    // this point. It also ties the test to the exact text of step 226.
    const QString erro226 = MensagemErroPasso(226, "ALTER TABLE NFCE_CAPA ADD VBASEICMS NUMERIC(16,2)");
    {
        TempFirebirdDatabase db;
        // By step 225 the migration has already left VBASEICMS in NFCE_CAPA, so step 226 is
        // refused by the database. The run then finds the column with the very type the step asks
        // for and counts the step as done.
        ExecutaAte(db.connection, 225);
        ScriptedBoxes boxes; // no box: the column is there as NUMERIC(16,2)
        TMarcaMemoria mark("225");
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        EXPECT_EQ(mark.salvo, QString::number(uBancoFB::kUltimoPasso));
    }
    {
        // The same refusal, but the column now has type VARCHAR(10) where the step asks for
        // NUMERIC(16,2). A matching name is not enough, so the failure is reported and the run
        // still goes on to the end.
        TempFirebirdDatabase db;
        ExecutaAte(db.connection, 225);
        ExecSql(db.connection, "ALTER TABLE NFCE_CAPA DROP VBASEICMS");
        ExecSql(db.connection, "ALTER TABLE NFCE_CAPA ADD VBASEICMS VARCHAR(10)");
        ScriptedBoxes boxes;
        boxes.Expect(erro226, "vnFiscor");
        TMarcaMemoria mark("225");
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        EXPECT_EQ(mark.salvo, QString::number(uBancoFB::kUltimoPasso));
    }
}

// Notes stored twice under one number and series: the step that makes the
// pair unique names each repeated pair with its count (a pair with one null
// clashes too, two nulls do not) in place of its failure, and the run ends
// at the last step; once they are mended the step runs and the database
// refuses a second note of a number.
TEST(pAtualizaFB, TheUniqueNoteNumberStepNamesTheRepeatedPairsInsteadOfFailing)
{
    TempFirebirdDatabase db;
    ExecutaAte(db.connection, 225);
    for (int n = 226; n <= 233; ++n)
        ErroDe(db.connection, uBancoFB::ComSql.Texto(n));   // 226's column is there already
    // The rows give 000042/001 twice, 000050/001 three times and null/001 twice, which are the
    // three pairs to be listed. The pairs 000042/002 and 000043/001 occur once, and the two rows
    // of null/null do not clash under a Firebird unique constraint.
    for (const char *linha : {"'000042', '001'", "'000042', '001'", "'000042', '002'", "'000043', '001'",
                              "'000050', '001'", "'000050', '001'", "'000050', '001'", "null, '001'", "null, '001'",
                              "null, null", "null, null"})
        ExecSql(db.connection, QStringLiteral("insert into ARQ_SAI (NR_NF, SERIE) values (%1)").arg(QLatin1String(linha)));
    const QString texto = uBancoFB::ComSql.Texto(234);
    {
        ScriptedBoxes boxes;
        boxes.Expect("Atualização 00000234 não executada: registros repetidos\r(nulo)/001 (2)\r000042/001 (2)\r"
                     "000050/001 (3)\rRenumere ou exclua os registros repetidos acima, deixando um de cada; a "
                     "atualização será executada no próximo início do programa ou em \"ATUALIZAR FB\".\r" +
                         texto,
                     "vnFiscor");
        // From 233 the main loop meets step 234 first. Its check lists rows, so the statement is
        // not sent, and the mark moves on past it all the same.
        TMarcaMemoria mark("233");
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        EXPECT_EQ(mark.salvo, kUltima);
    }
    {
        // The mark is past the step, but it is not done: the next run names the pairs again.
        ScriptedBoxes boxes(TBoxScript::OthersAnswered);
        // With the mark at the end, step 234 is reached by the pass over earlier steps: it has a
        // check, its table exists and its constraint does not.
        TMarcaMemoria mark(kUltima);
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        // Exactly one box shows that no other step at or before the mark was run again and
        // reported. The assertion also guards the index below.
        ASSERT_EQ(boxes.Texts().size(), 1);
        EXPECT_TRUE(boxes.Texts()[0].startsWith("Atualização 00000234 não executada")) << Q(boxes.Texts()[0]);
        EXPECT_EQ(mark.salvo, kUltima);
    }
    // Shows that the constraint really was not made: a second 000043/001 is accepted. That makes
    // it a repeated pair too, which is why the delete below names 000043.
    EXPECT_TRUE(ErroDe(db.connection, "insert into ARQ_SAI (NR_NF, SERIE) values ('000043', '001')").isEmpty());
    // Removes the rows of series 001 and leaves 000042/002 and the two null/null rows, which the
    // unique constraint accepts together. The null test is separate because IN does not match a
    // null number.
    ExecSql(db.connection,
            "delete from ARQ_SAI where (NR_NF in ('000042', '000043', '000050') or NR_NF is null) and SERIE = '001'");
    {
        ScriptedBoxes boxes;   // nothing in the way: no box; the mark stays
        TMarcaMemoria mark(kUltima);
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        // The step does run here, but in the pass over earlier steps, which does not touch the
        // mark; the constraint found below is the proof that it ran.
        EXPECT_TRUE(mark.passos.isEmpty());
        EXPECT_EQ(mark.salvo, kUltima);
    }
    EXPECT_EQ(Q(LerCatalogo(db.connection).restricoes.filter("ARQ_SAI")),
              Q(QStringList{"ARQ_SAI UNIQUE UNQ_ARQ_SAI_NR_NF_SERIE (NR_NF, SERIE)"}));
    // The first 000042/001 is accepted next to 000042/002, the second is refused by name, and
    // 000043/002 is accepted, so it is the pair that must be unique and neither column alone.
    ExecSql(db.connection, "insert into ARQ_SAI (NR_NF, SERIE) values ('000042', '001')");
    const QString segunda = ErroDe(db.connection, "insert into ARQ_SAI (NR_NF, SERIE) values ('000042', '001')");
    EXPECT_TRUE(segunda.contains("UNQ_ARQ_SAI_NR_NF_SERIE")) << Q(segunda);
    EXPECT_TRUE(ErroDe(db.connection, "insert into ARQ_SAI (NR_NF, SERIE) values ('000043', '002')").isEmpty());
    // The two marks take different paths. From 233 step 234 is sent again, refused, and counted as
    // done because its constraint is found; from the last step it is not sent at all, since a step
    // whose constraint exists is not held back.
    for (const QString &marca : {QStringLiteral("233"), kUltima}) {
        ScriptedBoxes boxes;   // run again over the constraint: done, no box
        TMarcaMemoria mark(marca);
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
    }
}

// Another computer stores a note of a number already stored between the
// count of repeats and the key (here a trigger of the database does, in a
// transaction of its own, as the key is added): the driver took the key
// for made when Firebird, building its index at the commit, refused it, and
// the mark went past a step never done, the key missing. The count and the
// key are one transaction whose refused commit fails the step; a step's
// constraint or column is looked for once it ran.
TEST(pAtualizaFB, AKeyTheDatabaseRefusedAtTheCommitIsReportedNotTakenForMade)
{
    TempFirebirdDatabase db;
    ExecutaAte(db.connection, 225);
    for (int n = 226; n <= 233; ++n)
        ErroDe(db.connection, uBancoFB::ComSql.Texto(n));   // 226's column is there already
    ExecSql(db.connection, "insert into ARQ_SAI (NR_NF, SERIE) values ('000042', '001')");
    // The trigger is created after step 233 so that the earlier ALTER TABLE statements do not fire
    // it. When step 234 is sent, its check has already counted a single 000042/001; the autonomous
    // transaction then commits a second one, whatever becomes of the step's own transaction.
    ExecSql(db.connection, "create trigger OUTRO_COMPUTADOR before alter table as begin "
                           "in autonomous transaction do insert into ARQ_SAI (NR_NF, SERIE) values ('000042', '001'); "
                           "end");
    const QString texto = uBancoFB::ComSql.Texto(234);
    {
        TBoxScript boxes(TBoxScript::OthersAnswered);
        TMarcaMemoria mark("233");
        TZQuery qryAtuBD(&db.connection);
        pAtualizaFB(qryAtuBD, mark);
        ASSERT_EQ(boxes.Texts().size(), 1);
        // The start of the text is compared because the message may go on with a line saying that
        // the constraint is not there after the command. Either way it must be the failure message
        // and not the list of repeated rows, as the check found none.
        EXPECT_TRUE(boxes.Texts()[0].startsWith(MensagemErroPasso(234, texto))) << Q(boxes.Texts()[0]);
        EXPECT_EQ(mark.salvo, kUltima);
    }
    EXPECT_TRUE(LerCatalogo(db.connection).restricoes.filter("ARQ_SAI").isEmpty());
}

TEST(ColunaAdicionada, ReadsTheTableColumnAndTypeOfAnAddStep)
{
    struct Caso {
        const char *sql;
        const char *tabela, *coluna, *tipo; // nullptr: not an add step
    };
    // The accepted cases also fix the normal form: names in upper case, no spaces around the
    // length, single spaces inside a type and no closing semicolon. This form is what lets the
    // type of a step be compared with the type read from the database. ADD CONSTRAINT must not be
    // read as a column named CONSTRAINT.
    const Caso casos[] = {
        {"ALTER TABLE NFCE_CAPA ADD VBASEICMS NUMERIC(16,2)", "NFCE_CAPA", "VBASEICMS", "NUMERIC(16,2)"},
        {"alter table itens add cest varchar ( 7 )", "ITENS", "CEST", "VARCHAR(7)"},
        {"ALTER TABLE NFCE_ITENS ADD VLR_DESC DOUBLE  PRECISION;", "NFCE_ITENS", "VLR_DESC", "DOUBLE PRECISION"},
        {"ALTER TABLE NFCE_CAPA ALTER COLUMN VBASEICMS TYPE DOUBLE PRECISION", nullptr, nullptr, nullptr},
        {"ALTER TABLE NFCE_CAPA ADD CONSTRAINT PK PRIMARY KEY (CODIGO)", nullptr, nullptr, nullptr},
        {"CREATE TABLE X (A INTEGER)", nullptr, nullptr, nullptr},
    };
    for (const Caso &c : casos) {
        const auto r = ColunaAdicionada(c.sql);
        // A null table marks a statement that adds no column. The loop moves on here because there
        // is no result to look into.
        if (!c.tabela) {
            EXPECT_FALSE(r.has_value()) << c.sql;
            continue;
        }
        ASSERT_TRUE(r.has_value()) << c.sql;
        EXPECT_EQ(r->tabela, c.tabela);
        EXPECT_EQ(r->coluna, c.coluna);
        EXPECT_EQ(r->tipo, c.tipo);
    }
}
