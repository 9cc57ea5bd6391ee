#pragma once

class CodeTable;
struct CodeTableLayout;
class QWidget;

// The code tables' own files: the user picks the file with the layout's
// filter, and the table's bytes go through ByteImageFile. False when the
// user cancelled or the file failed (the failure is shown).
namespace TableFile {

bool save(QWidget *parent, const CodeTable &table, const CodeTableLayout &layout);
// The table changes only when the file was read: a short one leaves the
// missing codes 0, a long one gives its first 64 bytes, an empty one is refused.
bool load(QWidget *parent, CodeTable &table, const CodeTableLayout &layout);

}
