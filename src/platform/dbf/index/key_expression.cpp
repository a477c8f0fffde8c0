/*
 * Turns the text of an index key or FOR clause into a small typed tree and evaluates that tree
 * against raw record bytes. Parse runs the Parser, which resolves field names against the header
 * and checks operand types while building nodes, then CollectFields gathers what the tree depends
 * on. KeyBytes and Holds both go through Eval, which recurses over the nodes; KeyBytes then
 * encodes the result so that plain byte comparison gives the value order. Evaluation needs a
 * supported expression and a header whose field positions match the one used for parsing.
 */
#include "platform/dbf/index/key_expression.h"

#include "platform/dbf/code_page.h"

#include <QRegularExpression>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

namespace dbf {
namespace {

using Node = KeyExpression::Node;

// A field named in an expression: tables of a database container keep long
// names there and their first ten characters in the table's header, which
// FieldIndex finds.
int ExpressionField(const DbfHeader &header, const QString &name)
{
    return header.FieldIndex(name);
}

Node Make(Node::Op op, KeyExpression::Type type, int field = -1)
{
    Node n;
    n.op = op;
    n.type = type;
    n.field = field;
    return n;
}

// The result of one node. type says which member counts; Number and Integer both use number, and
// the other members keep their defaults.
struct Value {
    KeyExpression::Type type = KeyExpression::Char;
    QByteArray text;
    double number = 0;
    QDate date;
    bool logical = false;
};

// Recursive-descent parser; nullopt for anything outside the supported set.
class Parser {
public:
    // Uppercasing the text lets function names and NOT match in any letter case. The header is
    // held by reference and must outlive the parser.
    Parser(const QString &text, const DbfHeader &header) : s_(text.toUpper()), header_(header) {}

    std::optional<Node> ParseAll()
    {
        auto n = Expr();
        Skip();
        // Leftover text makes the whole expression unsupported: in "nome)" Expr stops after the
        // field and the parenthesis remains.
        if (!n || pos_ != s_.size())
            return std::nullopt;
        return n;
    }

private:
    void Skip()
    {
        while (pos_ < s_.size() && s_[pos_].isSpace())
            ++pos_;
    }
    // Leading blanks are consumed even when the token does not match. Nothing checks that a word
    // ends after the token, so callers must guard word-like tokens themselves.
    bool Eat(QStringView token)
    {
        Skip();
        if (QStringView(s_).mid(pos_).startsWith(token)) {
            pos_ += token.size();
            return true;
        }
        return false;
    }
    QString Ident()
    {
        Skip();
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isLetterOrNumber() || s_[pos_] == u'_'))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    std::optional<Node> Expr()
    {
        auto left = Unary();
        // Builds a left-leaning tree: a+b+c becomes Concat(Concat(a,b),c). Both sides must be
        // Char, so adding numbers or mixing types, as in nome+n, is unsupported.
        while (left && Eat(u"+")) {
            auto right = Unary();
            if (!right || left->type != KeyExpression::Char || right->type != KeyExpression::Char)
                return std::nullopt;
            Node n = Make(Node::Concat, KeyExpression::Char);
            n.args = {std::move(*left), std::move(*right)};
            left = std::move(n);
        }
        return left;
    }

    std::optional<Node> Unary()
    {
        // The bare word counts as an operator only with a blank after it, so that a field such as
        // NOTA is still read as one name.
        if (Eat(u".NOT.") || Eat(u"!") || (Peek(u"NOT ") && Eat(u"NOT"))) {
            auto arg = Unary();
            if (!arg || arg->type != KeyExpression::Logical)
                return std::nullopt;
            Node n = Make(Node::Not, KeyExpression::Logical);
            n.args = {std::move(*arg)};
            return n;
        }
        return Primary();
    }

    bool Peek(QStringView token)
    {
        Skip();
        return QStringView(s_).mid(pos_).startsWith(token);
    }

    std::optional<Node> Primary()
    {
        Skip();
        if (pos_ >= s_.size())
            return std::nullopt;
        const QChar c = s_[pos_];
        if (c == u'(') {
            ++pos_;
            auto n = Expr();
            // A missing closing parenthesis fails here, even when the inner expression was valid.
            return n && Eat(u")") ? n : std::nullopt;
        }
        if (c == u'\'' || c == u'"') {
            // The literal runs to the next quote of the same kind, so the other kind may appear
            // inside it.
            const qsizetype end = s_.indexOf(c, pos_ + 1);
            if (end < 0)
                return std::nullopt;
            Node n = Make(Node::StringLit, KeyExpression::Char);
            n.text = s_.mid(pos_ + 1, end - pos_ - 1).toLatin1();
            pos_ = end + 1;
            return n;
        }
        // Only unsigned numbers are literals. A leading minus matches no branch, gives an empty
        // Ident and makes the expression unsupported.
        if (c.isDigit()) {
            const qsizetype start = pos_;
            while (pos_ < s_.size() && (s_[pos_].isDigit() || s_[pos_] == u'.'))
                ++pos_;
            Node n = Make(Node::NumberLit, KeyExpression::Number);
            n.number = s_.mid(start, pos_ - start).toDouble();
            return n;
        }
        const QString name = Ident();
        if (name.isEmpty())
            return std::nullopt;
        // A name is a field unless a parenthesis follows, possibly after blanks; a field can
        // therefore share its name with a function.
        if (!Eat(u"("))
            return FieldNode(name);
        std::vector<Node> args;
        // An immediate closing parenthesis gives zero arguments, the form DELETED() needs.
        if (!Eat(u")")) {
            do {
                auto a = Expr();
                if (!a)
                    return std::nullopt;
                args.push_back(std::move(*a));
            } while (Eat(u","));
            if (!Eat(u")"))
                return std::nullopt;
        }
        return Call(name, std::move(args));
    }

    std::optional<Node> FieldNode(const QString &name)
    {
        const int i = ExpressionField(header_, name);
        if (i < 0)
            return std::nullopt;
        const DbfField &f = header_.fields[i];
        Node n = Make(Node::Field, KeyExpression::Char, i);
        switch (f.type) {
        case 'C': n.type = KeyExpression::Char; break;
        case 'N':
        case 'F': n.type = KeyExpression::Number; break;
        case 'I': n.type = KeyExpression::Integer; break;
        case 'D': n.type = KeyExpression::Date; break;
        case 'L': n.type = KeyExpression::Logical; break;
        // Other field types, memo among them, have no key form here and make the expression
        // unsupported.
        default: return std::nullopt;
        }
        return n;
    }

    static bool Numeric(const Node &n) { return n.type == KeyExpression::Number || n.type == KeyExpression::Integer; }

    // The counts and widths of LEFT and STR must be number literals. That keeps the key length
    // independent of the record, and IndexUpkeep compares it with the tag's fixed key length.
    static std::optional<Node> Call(const QString &name, std::vector<Node> args)
    {
        const auto count = args.size();
        Node n;
        if (name == u"UPPER" && count == 1 && args[0].type == KeyExpression::Char)
            n = Make(Node::Upper, KeyExpression::Char);
        else if (name == u"LEFT" && count == 2 && args[0].type == KeyExpression::Char &&
                 args[1].op == Node::NumberLit)
            n = Make(Node::Left, KeyExpression::Char);
        else if (name == u"STR" && count >= 1 && count <= 3 && Numeric(args[0]) &&
                 (count < 2 || args[1].op == Node::NumberLit) && (count < 3 || args[2].op == Node::NumberLit))
            n = Make(Node::Str, KeyExpression::Char);
        else if (name == u"DTOS" && count == 1 && args[0].type == KeyExpression::Date)
            n = Make(Node::Dtos, KeyExpression::Char);
        else if (name == u"DELETED" && count == 0)
            n = Make(Node::Deleted, KeyExpression::Logical);
        else
            return std::nullopt;
        n.args = std::move(args);
        return n;
    }

    QString s_;
    qsizetype pos_ = 0;
    const DbfHeader &header_;
};

void CollectFields(const Node &n, QSet<int> &fields, bool &deleted)
{
    if (n.op == Node::Field)
        fields.insert(n.field);
    if (n.op == Node::Deleted)
        deleted = true;
    for (const Node &a : n.args)
        CollectFields(a, fields, deleted);
}

// FoxPro's STR(): right-aligned in width; fewer decimals when the number
// does not fit, asterisks when even the integer part does not.
QByteArray Str(double v, int width, int decimals)
{
    // With 12.5, width 3 and 2 decimals, "12.50" and "12.5" are too long, then "13" fits and
    // becomes " 13". With width 1 even "13" is too long, so the result is "*".
    for (int d = decimals; d >= 0; --d) {
        const QByteArray t = QByteArray::number(v, 'f', d);
        if (t.size() <= width)
            return t.rightJustified(width, ' ');
    }
    return QByteArray(width, '*');
}

// Works byte by byte so that the length never changes. Bytes from 0x80 up go through the table's
// code page: in cp1252, 0xE7 becomes 0xC7.
QByteArray Upper(const QByteArray &text, const DbfHeader &header)
{
    const CodePage cp = CodePage::FromLanguageDriver(header.languageDriver);
    QByteArray out = text;
    for (qsizetype i = 0; i < out.size(); ++i) {
        const char c = out[i];
        if (c >= 'a' && c <= 'z') {
            out[i] = char(c - 32);
        } else if (uchar(c) >= 0x80) {
            const QString ch = cp.Decode(&out.constData()[i], 1);
            const QByteArray up = cp.Encode(QString(ch[0].toUpper()));
            // When the capital has no single-byte form in the code page, the original byte stays;
            // a replacement character would corrupt the key.
            if (up.size() == 1 && up[0] != '?')
                out[i] = up[0];
        }
    }
    return out;
}

Value Eval(const Node &n, const char *record, const DbfHeader &header)
{
    Value v;
    v.type = n.type;
    switch (n.op) {
    case Node::Field: {
        const DbfField &f = header.fields[n.field];
        // Offsets count from the start of the record, where byte 0 is the deletion flag.
        const char *p = record + f.offset;
        switch (f.type) {
        // Trailing blanks stay, since key length depends on the full field width.
        case 'C': v.text = QByteArray(p, f.length); break;
        case 'N':
        // Blank or unreadable digits convert to 0, so such a record still gets a key.
        case 'F': v.number = QByteArray(p, f.length).trimmed().toDouble(); break;
        case 'I': v.number = qFromLittleEndian<qint32>(p); break;
        case 'D': v.date = QDate::fromString(QString::fromLatin1(p, 8), u"yyyyMMdd"); break;
        case 'L': v.logical = *p == 'T' || *p == 't' || *p == 'Y' || *p == 'y'; break;
        }
        break;
    }
    case Node::StringLit: v.text = n.text; break;
    case Node::NumberLit: v.number = n.number; break;
    case Node::Upper: v.text = Upper(Eval(n.args[0], record, header).text, header); break;
    case Node::Left: v.text = Eval(n.args[0], record, header).text.left(qMax(0, int(n.args[1].number))); break;
    case Node::Str: {
        // Without a width STR uses 10 characters and no decimals: 12.5 gives eight blanks and
        // "13".
        const int width = n.args.size() > 1 ? int(n.args[1].number) : 10;
        const int decimals = n.args.size() > 2 ? int(n.args[2].number) : 0;
        v.text = Str(Eval(n.args[0], record, header).number, width, decimals);
        break;
    }
    case Node::Dtos: {
        const QDate d = Eval(n.args[0], record, header).date;
        // A blank or impossible date becomes eight blanks, the same width as a real one, so
        // anything concatenated after it keeps its position.
        v.text = d.isValid() ? d.toString(u"yyyyMMdd").toLatin1() : QByteArray(8, ' ');
        break;
    }
    case Node::Concat:
        v.text = Eval(n.args[0], record, header).text + Eval(n.args[1], record, header).text;
        break;
    case Node::Deleted: v.logical = record[0] == '*'; break;
    case Node::Not: v.logical = !Eval(n.args[0], record, header).logical; break;
    }
    return v;
}

// 8 bytes that compare as the numbers do: the big-endian double with its
// sign bit set for positive values, all bits inverted for negative ones.
QByteArray SortableDouble(double d)
{
    quint64 bits;
    std::memcpy(&bits, &d, 8);
    // 12.5 is 0x4029000000000000 and becomes C029000000000000. -2 is 0xC000000000000000 and
    // becomes 3FFFFFFFFFFFFFFF, below every positive value. Inverting all bits also reverses the
    // order among negatives, whose magnitude bits grow as the value falls.
    bits = (bits >> 63) ? ~bits : bits | (quint64(1) << 63);
    QByteArray out(8, '\0');
    // Big-endian order puts the most significant byte first, which byte-wise comparison depends
    // on.
    qToBigEndian(bits, out.data());
    return out;
}

} // namespace

KeyExpression KeyExpression::Parse(const QString &text, const DbfHeader &header)
{
    KeyExpression e;
    e.text_ = text;
    // Empty text counts as supported and Logical, so an absent FOR clause passes the type check.
    // Its placeholder root is never evaluated by Holds, which returns early.
    if (text.trimmed().isEmpty()) {
        e.supported_ = true;
        e.root_ = Make(Node::NumberLit, Logical);
        return e;
    }
    Parser parser(text, header);
    if (auto root = parser.ParseAll()) {
        e.supported_ = true;
        e.root_ = std::move(*root);
        CollectFields(e.root_, e.fields_, e.usesDeleted_);
        return e;
    }
    // With no tree to walk, any word that matches a field is taken, even inside a quoted literal.
    // Too many fields merely makes a tag look touched; too few would let a write leave it stale.
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const int i = ExpressionField(header, it.next().captured());
        if (i >= 0)
            e.fields_.insert(i);
    }
    e.usesDeleted_ = text.contains(QStringLiteral("DELETED"), Qt::CaseInsensitive);
    return e;
}

QByteArray KeyExpression::KeyBytes(const char *record, const DbfHeader &header) const
{
    // Call only when IsSupported: an unsupported expression keeps a default Field root with index
    // -1, which Eval would use to look up the header field.
    const Value v = Eval(root_, record, header);
    switch (v.type) {
    case Char: return v.text;
    case Integer: {
        QByteArray out(4, '\0');
        // Flipping the sign bit puts negatives first: -2 is FFFFFFFE and becomes 7FFFFFFE, while
        // 12 becomes 8000000C.
        qToBigEndian(quint32(qint32(v.number)) ^ 0x80000000u, out.data());
        return out;
    }
    case Number: return SortableDouble(v.number);
    // Dates are keyed by Julian day number: 2024-03-09 is 2460379, stored as C142C56D80000000. An
    // invalid date is keyed as 0.0 and sorts ahead of dates with positive day numbers.
    case Date: return SortableDouble(v.date.isValid() ? double(v.date.toJulianDay()) : 0.0);
    case Logical: return v.logical ? "T" : "F";
    }
    return {};
}

bool KeyExpression::Holds(const char *record, const DbfHeader &header) const
{
    if (IsEmpty())
        return true;
    // A result of another type leaves logical false and would exclude the record, so IndexUpkeep
    // insists on a Logical clause beforehand.
    return Eval(root_, record, header).logical;
}

} // namespace dbf
