// Test support of the document tree: the tree as text, one node a line
// indented by two blanks a level, and a node's child by its text.
//
//   TreeText(tree)              // "NFe35...\n  ID= NFe35...\n  procNFe\n    tpAmb= 2\n..."
//   Child(root, "Produto001")   // the first item's node, or null
#pragma once

#include <QString>
#include <QTreeWidget>
#include <QTreeWidgetItem>

inline void AppendNode(const QTreeWidgetItem &item, int depth, QString &out)
{
    out += QString(depth * 2, u' ') + item.text(0) + u'\n';
    for (int i = 0; i < item.childCount(); ++i)
        AppendNode(*item.child(i), depth + 1, out);
}

inline QString TreeText(const QTreeWidget &tree)
{
    QString out;
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        AppendNode(*tree.topLevelItem(i), 0, out);
    return out;
}

inline QTreeWidgetItem *Child(QTreeWidgetItem *node, const QString &text)
{
    for (int i = 0; node && i < node->childCount(); ++i)
        if (node->child(i)->text(0) == text)
            return node->child(i);
    return nullptr;
}
