#include "issuing/builder/icms_bases.h"

using namespace pcnConversao;

TBasesIcms BasesIcms(TpcnCSTIcms cst)
{
    switch (cst) {
    case cst00:
    case cst20:
    case cst51:
        return {.icms = true, .st = false};
    case cst10:
    case cst70:
    case cst90:
    case cstPart10:
    case cstPart90:
        return {.icms = true, .st = true};
    case cst30:
        return {.icms = false, .st = true};
    default:
        return {};
    }
}

TBasesIcms BasesIcms(TpcnCSOSNIcms csosn)
{
    switch (csosn) {
    case csosn900:
        return {.icms = true, .st = true};
    case csosn201:
    case csosn202:
    case csosn203:
        return {.icms = false, .st = true};
    default:
        return {};
    }
}

namespace {

// The two digits of a CST text: after the origin when there are three.
QString DigitosCst(const QString &cst)
{
    const QString t = cst.trimmed();
    return t.size() == 3 ? t.mid(1, 2) : t;
}

} // namespace

TBasesIcms BasesIcmsDaSituacao(const QString &crt, const QString &situacao)
{
    // As IcmsItem reads them: a text that is no code gives the table's empty value.
    bool ok = false;
    if (crt.trimmed() == u"1")
        return BasesIcms(StrToCSOSNIcms(ok, situacao.trimmed()));
    return BasesIcms(StrToCSTICMS(ok, DigitosCst(situacao)));
}

bool CstComReducaoDeBase(const QString &cst)
{
    const QString d = DigitosCst(cst);
    return d == u"20" || d == u"70";
}
