#pragma once

class CodeTable;
struct CodeTableLayout;
class QWidget;

// The code tables' own files: the user picks the file with the layout's
// filter, and the table's bytes go through ByteImageFile. False when the
// user cancelled or the file failed (the failure is shown).
namespace TableFile {

bool save(QWidget *parent, const CodeTable &table, const CodeTableLayout &layout);
// The table changes only when a whole file of the right size was read.
bool load(QWidget *parent, CodeTable &table, const CodeTableLayout &layout);

}
