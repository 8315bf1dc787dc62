#pragma once

class QDialog;
class QString;

namespace scripting {

// A small modal dialog of the script tools: fixed border, no minimise or
// maximise button, sized to its contents, centred on its owner.
void MakeFixedDialog(QDialog* dialog, const QString& caption);

} // namespace scripting
