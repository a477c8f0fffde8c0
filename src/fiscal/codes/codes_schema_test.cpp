// Holds the code tables against the enumerations of the official NF-e
// schemas, read at test time: the codes a table writes are the codes the
// schema allows, and every code the schema allows reads back. The known
// differences are listed beside each field, so that any new one fails.

#include "fiscal/codes/codes_document_tables.h"
#include "fiscal/codes/codes_event_tables.h"
#include "fiscal/codes/codes_nfe_layout_tables.h"
#include "fiscal/codes/codes_payment_transport_tables.h"
#include "fiscal/codes/codes_product_detail_tables.h"
#include "fiscal/codes/codes_tax_situation_tables.h"
#include "fiscal/codes/states.h"
#include "testing/qstring_printer.h"
#include "testing/test_paths.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QXmlStreamReader>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace pcnConversao;

namespace {

QString SchemaDir()
{
    return (vnftest::SharedDir() + "/schemas/PL_009_V4/");
}

// An xs: element of a schema, with the attributes the lookups need.
struct XsdNode {
    QString kind; // element, complexType, simpleType, restriction, enumeration, ...
    QString name, type, base, value, schemaLocation;
    std::vector<XsdNode> children;
};

void ReadChildren(QXmlStreamReader &xml, XsdNode &parent)
{
    static const QString xs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
    while (xml.readNextStartElement()) {
        if (xml.namespaceUri() != xs || xml.name() == u"annotation") {
            xml.skipCurrentElement();
            continue;
        }
        XsdNode node;
        node.kind = xml.name().toString();
        const QXmlStreamAttributes a = xml.attributes();
        node.name = a.value(QLatin1String("name")).toString();
        node.type = a.value(QLatin1String("type")).toString();
        node.base = a.value(QLatin1String("base")).toString();
        node.value = a.value(QLatin1String("value")).toString();
        node.schemaLocation = a.value(QLatin1String("schemaLocation")).toString();
        ReadChildren(xml, node);
        parent.children.push_back(std::move(node));
    }
}

// A schema file with the files it includes; `types` holds the top-level
// named types of all of them.
struct Schema {
    QString error;
    std::vector<std::unique_ptr<XsdNode>> roots; // the file itself first
    std::map<QString, const XsdNode *> types;
};

void LoadInto(Schema &schema, const QString &file, std::set<QString> &seen)
{
    if (!seen.insert(file).second)
        return;
    QFile f(SchemaDir() + file);
    if (!f.open(QIODevice::ReadOnly)) {
        schema.error += file + QStringLiteral(": cannot be opened; ");
        return;
    }
    QXmlStreamReader xml(&f);
    auto root = std::make_unique<XsdNode>();
    if (xml.readNextStartElement())
        ReadChildren(xml, *root);
    if (xml.hasError()) {
        schema.error += file + QStringLiteral(": ") + xml.errorString() + QStringLiteral("; ");
        return;
    }
    const XsdNode &top = *root;
    schema.roots.push_back(std::move(root));
    for (const XsdNode &n : top.children) {
        if ((n.kind == u"simpleType" || n.kind == u"complexType") && !n.name.isEmpty())
            schema.types.emplace(n.name, &n);
        else if (n.kind == u"include")
            LoadInto(schema, n.schemaLocation, seen);
    }
}

// Each file is read once per run.
const Schema &LoadSchema(const QString &file)
{
    static std::map<QString, std::unique_ptr<Schema>> cache;
    std::unique_ptr<Schema> &slot = cache[file];
    if (!slot) {
        slot = std::make_unique<Schema>();
        std::set<QString> seen;
        LoadInto(*slot, file, seen);
    }
    return *slot;
}

// The declaration of a named type; null for the built-in xs: types.
const XsdNode *NamedType(const Schema &schema, const QString &qname)
{
    if (qname.isEmpty() || qname.startsWith(u"xs:"))
        return nullptr;
    const auto it = schema.types.find(qname.mid(qname.indexOf(u':') + 1));
    return it == schema.types.end() ? nullptr : it->second;
}

// Elements and named types called `name` anywhere under `node`.
void FindAnywhere(const XsdNode &node, const QString &name, std::vector<const XsdNode *> &out)
{
    for (const XsdNode &c : node.children) {
        if ((c.kind == u"element" || c.kind == u"complexType" || c.kind == u"simpleType")
            && c.name == name)
            out.push_back(&c);
        FindAnywhere(c, name, out);
    }
}

// The nearest elements under `node` called `name` ("*": any name).
void FindChildElements(const XsdNode &node, const QString &name, std::vector<const XsdNode *> &out)
{
    for (const XsdNode &c : node.children) {
        if (c.kind != u"element")
            FindChildElements(c, name, out);
        else if (name == u"*" || c.name == name)
            out.push_back(&c);
    }
}

struct Facets {
    std::set<QString> enumerations;
    QStringList patterns;
};

// The facets of a simple type; a restriction without enumerations also
// takes those of its named base.
void AddRestriction(const Schema &schema, const XsdNode &simpleType, Facets &facets)
{
    for (const XsdNode &r : simpleType.children) {
        if (r.kind != u"restriction")
            continue;
        bool enumerated = false;
        for (const XsdNode &f : r.children) {
            if (f.kind == u"enumeration") {
                facets.enumerations.insert(f.value);
                enumerated = true;
            } else if (f.kind == u"pattern") {
                facets.patterns << f.value;
            }
        }
        const XsdNode *base = NamedType(schema, r.base);
        if (!enumerated && base && base->kind == u"simpleType")
            AddRestriction(schema, *base, facets);
    }
}

void AddFacets(const Schema &schema, const XsdNode &node, Facets &facets)
{
    if (node.kind == u"simpleType") {
        AddRestriction(schema, node, facets);
        return;
    }
    for (const XsdNode &c : node.children)
        if (c.kind == u"simpleType")
            AddRestriction(schema, c, facets);
    const XsdNode *type = NamedType(schema, node.type);
    if (type && type->kind == u"simpleType")
        AddRestriction(schema, *type, facets);
}

// The declarations reached by `path` in one file: the first step anywhere,
// each further step among the nearest elements of the one before (through
// an element's named complex type too).
std::vector<const XsdNode *> Declarations(const Schema &schema, const QString &path)
{
    const QStringList steps = path.split(u'/');
    std::vector<const XsdNode *> nodes;
    FindAnywhere(*schema.roots.front(), steps.front(), nodes);
    for (qsizetype i = 1; i < steps.size(); ++i) {
        std::vector<const XsdNode *> next;
        for (const XsdNode *n : nodes) {
            FindChildElements(*n, steps[i], next);
            if (const XsdNode *type = NamedType(schema, n->type))
                FindChildElements(*type, steps[i], next);
        }
        nodes = std::move(next);
    }
    return nodes;
}

// The facets of every declaration of `path` in the files matching `files`
// (a file name or a wildcard; files that do not mention the field's name
// are not read).
Facets FieldFacets(const QString &files, const QString &path, int &found, QString &errors)
{
    Facets facets;
    found = 0;
    const QByteArray last = path.section(u'/', -1).toLatin1();
    const QStringList names = QDir(SchemaDir()).entryList({files}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        if (files.contains(u'*')) {
            QFile f(SchemaDir() + name);
            if (!f.open(QIODevice::ReadOnly) || !f.readAll().contains("\"" + last + "\""))
                continue;
        }
        const Schema &schema = LoadSchema(name);
        if (!schema.error.isEmpty()) {
            errors += schema.error;
            continue;
        }
        for (const XsdNode *n : Declarations(schema, path)) {
            AddFacets(schema, *n, facets);
            ++found;
        }
    }
    return facets;
}

// The codes of a table as its value-to-code function writes them (the empty
// code of a field left out is not written).
template <auto ToStr, const auto &Rows>
QStringList WrittenCodes()
{
    QStringList codes;
    for (const auto &row : Rows) {
        const QString code = ToStr(row.value);
        if (!code.isEmpty() && !codes.contains(code))
            codes << code;
    }
    return codes;
}

// Whether a code is found and its value writes the same code again.
template <auto ToStr, auto StrTo>
bool ReadsBack(const QString &code)
{
    bool ok = false;
    const auto value = StrTo(ok, code);
    return ok && ToStr(value) == code;
}

struct SchemaField {
    const char *files, *path, *table;
    QStringList (*written)();
    bool (*readsBack)(const QString &);
    const char *onlyOurs;   // codes we write that the schema does not allow
    const char *onlySchema; // codes the schema allows that we do not write
};

#define SCHEMA_FIELD(files, path, ToStr, StrTo, Table, onlyOurs, onlySchema)                  \
    SchemaField                                                                               \
    {                                                                                         \
        files, path, #Table, &WrittenCodes<ToStr, tables::Table>, &ReadsBack<ToStr, StrTo>, \
            onlyOurs, onlySchema                                                              \
    }

std::set<QString> Words(const char *text)
{
    const QStringList words = QString::fromLatin1(text).split(u' ', Qt::SkipEmptyParts);
    return {words.begin(), words.end()};
}

std::string Joined(const std::set<QString> &codes)
{
    return QStringList(codes.begin(), codes.end()).join(u' ').toStdString();
}

void CheckField(const SchemaField &field)
{
    SCOPED_TRACE(::testing::Message() << field.table << " against " << field.path << " in "
                                      << field.files);
    int found = 0;
    QString errors;
    const Facets schema = FieldFacets(QString::fromLatin1(field.files),
                                      QString::fromLatin1(field.path), found, errors);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    ASSERT_GT(found, 0) << "no such declaration";
    ASSERT_FALSE(schema.enumerations.empty() && schema.patterns.isEmpty())
        << "declared without enumeration or pattern";

    const QStringList ours = field.written();
    const std::set<QString> knownOnlyOurs = Words(field.onlyOurs);
    const std::set<QString> knownOnlySchema = Words(field.onlySchema);
    std::set<QString> onlyOurs, onlySchema;
    if (!schema.enumerations.empty()) {
        for (const QString &c : ours)
            if (!schema.enumerations.count(c))
                onlyOurs.insert(c);
        for (const QString &c : schema.enumerations)
            if (!ours.contains(c))
                onlySchema.insert(c);
    }
    // XSD patterns are anchored; one of several patterns must match.
    std::vector<QRegularExpression> patterns;
    for (const QString &pattern : schema.patterns) {
        patterns.emplace_back(QRegularExpression::anchoredPattern(pattern));
        ASSERT_TRUE(patterns.back().isValid()) << pattern.toStdString();
    }
    for (const QString &c : ours) {
        const bool matches = patterns.empty()
                             || std::any_of(patterns.begin(), patterns.end(), [&](const auto &re) {
                                    return re.match(c).hasMatch();
                                });
        if (!matches)
            onlyOurs.insert(c);
    }
    EXPECT_EQ(Joined(onlyOurs), Joined(knownOnlyOurs)) << "codes we write that the schema does not allow";
    EXPECT_EQ(Joined(onlySchema), Joined(knownOnlySchema)) << "codes the schema allows that we lack";
    for (const QString &c : schema.enumerations) {
        if (!knownOnlySchema.count(c)) {
            EXPECT_TRUE(field.readsBack(c)) << "code " << c.toStdString() << " does not read back";
        }
    }
}

constexpr const char *kNFe = "leiauteNFe_v4.00.xsd";
// The 4.00 layout as it stood in 2018, which still enumerates the payment
// means and card brands.
constexpr const char *kNFe2018 = "prod_leiauteNFe_v4.00.xsd";
constexpr const char *kAll = "*.xsd";

} // namespace

TEST(CodesSchema, DocumentCodes)
{
    const SchemaField fields[] = {
        SCHEMA_FIELD(kNFe, "ide/tpAmb", TpAmbToStr, StrToTpAmb, TpAmb, "", ""),
        SCHEMA_FIELD(kNFe, "ide/tpImp", TpImpToStr, StrToTpImp, TpImp, "", ""),
        // "8" (SVC-SP contingency) is no longer an emission type of the layout.
        SCHEMA_FIELD(kNFe, "ide/tpEmis", TpEmisToStr, StrToTpEmis, TpEmis, "8", ""),
        SCHEMA_FIELD(kNFe, "ide/procEmi", procEmiToStr, StrToprocEmi, procEmi, "", ""),
        SCHEMA_FIELD(kNFe, "ide/idDest", DestinoOperacaoToStr, StrToDestinoOperacao, DestinoOperacao, "", ""),
        SCHEMA_FIELD(kNFe, "ide/indFinal", ConsumidorFinalToStr, StrToConsumidorFinal, ConsumidorFinal, "", ""),
        SCHEMA_FIELD(kNFe, "ide/indPres", PresencaCompradorToStr, StrToPresencaComprador, PresencaComprador, "", ""),
        SCHEMA_FIELD(kNFe, "ide/tpNF", tpNFToStr, StrToTpNF, tpNF, "", ""),
        // "5" and "6" (credit and debit notes) came with the tax reform's layout.
        SCHEMA_FIELD(kNFe, "ide/finNFe", FinNFeToStr, StrToFinNFe, FinNFe, "5 6", ""),
        SCHEMA_FIELD(kNFe, "ide/mod", ModeloDFToStr, StrToModeloDF, ModeloDF, "", ""),
        SCHEMA_FIELD(kNFe, "ide/indIntermed", IndIntermedToStr, StrToIndIntermed, IndIntermed, "", ""),
        // "4" (individual micro-entrepreneur) came with a later technical note.
        SCHEMA_FIELD(kNFe, "emit/CRT", CRTToStr, StrToCRT, CRT, "", "4"),
        SCHEMA_FIELD(kNFe, "dest/indIEDest", indIEDestToStr, StrToindIEDest, indIEDest, "", ""),
        SCHEMA_FIELD(kNFe, "refECF/mod", ECFModRefToStr, StrToECFModRef, ECFModRef, "", ""),
        SCHEMA_FIELD(kNFe, "transp/modFrete", modFreteToStr, StrTomodFrete, modFrete, "", ""),
    };
    for (const SchemaField &f : fields)
        CheckField(f);
}

TEST(CodesSchema, PaymentCodes)
{
    const SchemaField fields[] = {
        // The layout now checks only for two digits; its 2018 form enumerated
        // the means before "16" to "22", "91" and "98" came.
        SCHEMA_FIELD(kNFe, "detPag/tPag", FormaPagamentoToStr, StrToFormaPagamento, FormaPagamento, "", ""),
        SCHEMA_FIELD(kNFe2018, "detPag/tPag", FormaPagamentoToStr, StrToFormaPagamento, FormaPagamento,
                     "16 17 18 19 20 21 22 91 98", ""),
        // Likewise the brands, before "10" to "27" came.
        SCHEMA_FIELD(kNFe, "card/tBand", BandeiraCartaoToStr, StrToBandeiraCartao, BandeiraCartao, "", ""),
        SCHEMA_FIELD(kNFe2018, "card/tBand", BandeiraCartaoToStr, StrToBandeiraCartao, BandeiraCartao,
                     "10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26 27", ""),
        SCHEMA_FIELD(kNFe, "card/tpIntegra", tpIntegraToStr, StrTotpIntegra, tpIntegra, "", ""),
        // "2" (other) belonged to ide's indPag of the layouts before 4.00.
        SCHEMA_FIELD(kNFe, "detPag/indPag", IndpagToStr, StrToIndpag, Indpag, "2", ""),
    };
    for (const SchemaField &f : fields)
        CheckField(f);
}

TEST(CodesSchema, TaxSituationCodes)
{
    const SchemaField fields[] = {
        SCHEMA_FIELD(kNFe, "ICMS/*/orig", OrigToStr, StrToOrig, Orig, "", ""),
        // "45", "80", "81" are CT-e situations and "SN" marks the Simples
        // Nacional groups; "02", "15", "53", "61" (single-phase taxation of
        // fuels) came with a later technical note.
        SCHEMA_FIELD(kNFe, "ICMS/*/CST", CSTICMSToStr, StrToCSTICMS, CSTIcms, "45 80 81 SN", "02 15 53 61"),
        // csosnVazio writes "0", which no group allows.
        SCHEMA_FIELD(kNFe, "ICMS/*/CSOSN", CSOSNIcmsToStr, StrToCSOSNIcms, CSOSNIcms, "0", ""),
        SCHEMA_FIELD(kNFe, "ICMS/*/modBC", modBCToStr, StrTomodBC, modBC, "", ""),
        SCHEMA_FIELD(kNFe, "ICMS/*/modBCST", modBCSTToStr, StrTomodBCST, modBCST, "", ""),
        // "2" (disabled person) is no longer a reason of the layout.
        SCHEMA_FIELD(kNFe, "ICMS/*/motDesICMS", motDesICMSToStr, StrTomotDesICMS, motDesICMS, "2", ""),
        SCHEMA_FIELD(kNFe, "IPI/*/CST", CSTIPIToStr, StrToCSTIPI, CSTIPI, "", ""),
        SCHEMA_FIELD(kNFe, "PIS/*/CST", CSTPISToStr, StrToCSTPIS, CSTPIS, "", ""),
        SCHEMA_FIELD(kNFe, "COFINS/*/CST", CSTCOFINSToStr, StrToCSTCOFINS, CSTCOFINS, "", ""),
        SCHEMA_FIELD(kNFe, "prod/indTot", indTotToStr, StrToindTot, indTot, "", ""),
        SCHEMA_FIELD(kNFe, "ISSQN/indISS", indISSToStr, StrToindISS, indISS, "", ""),
        SCHEMA_FIELD(kNFe, "ISSQN/indIncentivo", indIncentivoToStr, StrToindIncentivo, indIncentivo, "", ""),
        // "0" stands for no special regime, where the tag is left out.
        SCHEMA_FIELD(kNFe, "ISSQNtot/cRegTrib", RegTribISSQNToStr, StrToRegTribISSQN, RegTribISSQN, "0", ""),
    };
    for (const SchemaField &f : fields)
        CheckField(f);
}

// The group each CSOSN is written in holds that CSOSN.
TEST(CodesSchema, SimplesNacionalGroupsHoldTheirCodes)
{
    for (const auto &row : tables::CSOSNIcms) {
        const QString tagPos = CSOSNToStrTagPos(row.value);
        if (tagPos.isEmpty())
            continue;
        int found = 0;
        QString errors;
        const Facets group = FieldFacets(QString::fromLatin1(kNFe),
                                         QStringLiteral("ICMS/ICMSSN") + tagPos + QStringLiteral("/CSOSN"),
                                         found, errors);
        EXPECT_EQ(found, 1) << "ICMSSN" << tagPos.toStdString();
        EXPECT_EQ(group.enumerations.count(CSOSNIcmsToStr(row.value)), 1u)
            << "ICMSSN" << tagPos.toStdString() << " lacks " << CSOSNIcmsToStr(row.value).toStdString();
    }
}

TEST(CodesSchema, ProductDetailAndImportCodes)
{
    const SchemaField fields[] = {
        SCHEMA_FIELD(kNFe, "prod/indEscala", IndEscalaToStr, StrToIndEscala, IndEscala, "", ""),
        SCHEMA_FIELD(kNFe, "veicProd/tpOp", tpOPToStr, StrTotpOP, tpOP, "", ""),
        SCHEMA_FIELD(kNFe, "veicProd/condVeic", condVeicToStr, StrTocondVeic, condVeic, "", ""),
        SCHEMA_FIELD(kNFe, "arma/tpArma", tpArmaToStr, StrTotpArma, tpArma, "", ""),
        // "13" came with a later technical note.
        SCHEMA_FIELD(kNFe, "DI/tpViaTransp", TipoViaTranspToStr, StrToTipoViaTransp, TipoViaTransp, "", "13"),
        SCHEMA_FIELD(kNFe, "DI/tpIntermedio", TipoIntermedioToStr, StrToTipoIntermedio, TipoIntermedio, "", ""),
        // "4" came with a later technical note.
        SCHEMA_FIELD(kNFe, "procRef/indProc", indProcToStr, StrToindProc, indProc, "", "4"),
    };
    for (const SchemaField &f : fields)
        CheckField(f);
}

TEST(CodesSchema, EventCodes)
{
    const SchemaField fields[] = {
        // Ours only: "-99999" marks an unmapped type; "990900" (SUFRAMA
        // inspection), whose schema enumerates "990910" instead; the others are
        // events of CT-e and MDF-e registered on an NF-e, which no schema here
        // enumerates. Schema only: failed delivery (110192/3), financial
        // reconciliation (110750/1) and the authority's answers to extension
        // requests (4115xx), which the NF-e reading does not know.
        SCHEMA_FIELD(kAll, "tpEvento", TpEventoToStr, StrToTpEventoNFe, TpEventoNFe,
                     "-99999 110180 610130 610131 610510 610554 610600 610601 610615 990900",
                     "110192 110193 110750 110751 411500 411501 411502 411503"),
        // "9" (other) is an author of other documents' events.
        SCHEMA_FIELD(kAll, "detEvento/tpAutor", TipoAutorToStr, StrToTipoAutor, TipoAutor, "9", ""),
        SCHEMA_FIELD(kAll, "detEvento/tpAutorizacao", AutorizacaoToStr, StrToAutorizacao, Autorizacao, "", ""),
    };
    for (const SchemaField &f : fields)
        CheckField(f);

    // Every event code of the schemas has an event type, but for failed
    // delivery and financial reconciliation, with their cancellations.
    int found = 0;
    QString errors;
    const Facets events = FieldFacets(QString::fromLatin1(kAll), QStringLiteral("tpEvento"), found, errors);
    std::set<QString> noType;
    for (const QString &code : events.enumerations) {
        if (std::find(TpcnTpEventoString.begin(), TpcnTpEventoString.end(), QStringView(code))
            == TpcnTpEventoString.end())
            noType.insert(code);
    }
    EXPECT_EQ(Joined(noType), "110192 110193 110750 110751");

    // The detail schema of each event schema is in the package.
    for (int v = 0; v <= schAtorInteressadoNFe; ++v) {
        const QString name = SchemaEventoToStr(static_cast<TSchemaNFe>(v));
        if (!name.isEmpty()) {
            EXPECT_TRUE(QFile::exists(SchemaDir() + name + QStringLiteral("_v1.00.xsd")))
                << name.toStdString();
        }
    }
}

TEST(CodesSchema, States)
{
    int found = 0;
    QString errors;
    const QString file = QStringLiteral("tiposBasico_v4.00.xsd");
    const Facets ufs = FieldFacets(file, QStringLiteral("TUfEmi"), found, errors);
    EXPECT_EQ(found, 1);
    const Facets codes = FieldFacets(file, QStringLiteral("TCodUfIBGE"), found, errors);
    EXPECT_EQ(found, 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.toStdString();
    std::set<QString> ourUfs, ourCodes;
    for (int i = 0; i < 27; ++i) {
        ourUfs.insert(DFeUF[i].toString());
        ourCodes.insert(QString::number(DFeUFCodigo[i]));
    }
    EXPECT_EQ(Joined(ourUfs), Joined(ufs.enumerations));
    EXPECT_EQ(Joined(ourCodes), Joined(codes.enumerations));
}
