#pragma once

#include <algorithm>

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QFileDialog;

namespace salvent {

/// Asks for a folder, starting in `folder`; empty when the user cancels.
QString ChooseFolder(QWidget* parent, const QString& caption, const QString& folder);

/// What the file-open and file-save dialogs share. It keeps its settings between runs.
class TKelmaFileDialog : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Title MEMBER Title)
  Q_PROPERTY(QString Filter MEMBER Filter)

public:
  using QObject::QObject;

  /// True when the user chose a file, which is then in FileName.
  bool Execute();

  /// Counts from 1.
  int FilterIndex() const { return fFilterIndex + 1; }
  void SetFilterIndex(int index) { fFilterIndex = std::max(index, 1) - 1; }

  QString Title;
  /// Descriptions and their masks: "Text files (*.txt)|*.txt;*.log|All files (*.*)|*.*".
  QString Filter;
  QString FileName;
  QString InitialDir;
  /// Gives a saved name its extension when no filter does; only what follows from its last dot counts.
  QString DefaultExt;
  /// By default, the active window.
  QPointer<QWidget> PopupParent;

protected:
  virtual void Configure(QFileDialog& dialog) const = 0;
  /// May complete the name. False returns the user to the dialog.
  virtual bool Confirm(QString& fileName, QWidget* parent) const;
  /// The masks of the chosen filter; empty when there is none.
  QString ChosenPattern() const;

private:
  QStringList NameFilters() const;

  int fFilterIndex = 0;
};

/// Asks for an existing file.
class TKelmaOpenDialog : public TKelmaFileDialog {
  Q_OBJECT

public:
  using TKelmaFileDialog::TKelmaFileDialog;

protected:
  void Configure(QFileDialog& dialog) const override;
};

/// Asks for a file to write. A name without an extension gets that of the chosen filter.
class TKelmaSaveDialog : public TKelmaFileDialog {
  Q_OBJECT

public:
  using TKelmaFileDialog::TKelmaFileDialog;

  QString WithExtension(const QString& fileName) const;

  /// Ask before an existing file is chosen.
  bool OverwritePrompt = true;

protected:
  void Configure(QFileDialog& dialog) const override;
  bool Confirm(QString& fileName, QWidget* parent) const override;
};

}  // namespace salvent
