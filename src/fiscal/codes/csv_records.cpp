/*
 * Splits the text in one pass over its bytes, with a flag for being inside quotes. Bytes gather in
 * a field, fields in a record, and a line break outside quotes closes both.
 */
#include "fiscal/codes/csv_records.h"

#include "fiscal/core/convert_error.h"

std::vector<std::vector<QString>> LerRegistrosCsv(std::string_view utf8)
{
    if (utf8.starts_with("\xEF\xBB\xBF"))
        utf8.remove_prefix(3);
    std::vector<std::vector<QString>> registros;
    std::vector<QString> registro;
    std::string campo;
    // algum notes that the line held something, so a line with only "" gives one empty field while
    // a blank line gives no record.
    bool entreAspas = false, algum = false;
    const auto fechaCampo = [&] {
        // Decoded only when the field is complete, so a multi-byte character is never cut.
        registro.push_back(QString::fromUtf8(campo.data(), qsizetype(campo.size())));
        campo.clear();
    };
    for (size_t i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        if (entreAspas) {
            if (c != '"')
                campo += c;
            else if (i + 1 < utf8.size() && utf8[i + 1] == '"')
                campo += utf8[++i];
            else
                entreAspas = false;
            continue;
        }
        if (c == '"') {
            entreAspas = algum = true;
        } else if (c == ',') {
            fechaCampo();
            algum = true;
        } else if (c == '\n') {
            if (algum || !campo.empty()) {
                fechaCampo();
                registros.push_back(std::move(registro));
                registro.clear();
            }
            algum = false;
        } else if (c != '\r') {
            campo += c;
            algum = true;
        }
    }
    if (entreAspas)
        throw EConvertError(QStringLiteral("Aspas não fechadas no texto CSV"));
    // Keeps a last record that has no line break after it.
    if (algum || !campo.empty()) {
        fechaCampo();
        registros.push_back(std::move(registro));
    }
    return registros;
}
