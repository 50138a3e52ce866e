/*
 * Carries one editor through the life of a Qt main window. The first show event places it in the
 * central area, resize events keep it filling that area, and the close event saves its Value
 * before releasing it. The window owns the editor from construction on; editor_ turns null once it
 * is released.
 */
#include "host/host_window.h"

#include <QCloseEvent>
#include <QMessageBox>
#include <QSaveFile>
#include <cstdio>
#include <utility>

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string& reason) {
  QSaveFile file(QString::fromStdString(path));
  // The order matters: a failed or short write skips commit(), and QSaveFile then discards its
  // temporary file, leaving the earlier target as it was.
  if (!file.open(QIODevice::WriteOnly) ||
      file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()) ||
      !file.commit()) {
    reason = file.errorString().toStdString();
    return false;
  }
  return true;
}

HostWindow::HostWindow(QnEditor* editor, std::string saveTo)
    : editor_(editor), saveTo_(std::move(saveTo)), area_(new QWidget(this)) {
  setWindowTitle("Quillnote");
  setCentralWidget(area_);
  resize(900, 700);
}

HostWindow::~HostWindow() {
  if (editor_) QnReleaseEditor(editor_);
}

void HostWindow::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  // Qt sends a show event each time the window reappears, but the editor is placed only once.
  if (shown_ || !editor_) return;
  shown_ = true;
  if (QnShowEditor(editor_, area_, 0, 0, area_->width(), area_->height()) != 0)
    std::fprintf(stderr, "quillnote-host: the editor could not be shown\n");
}

void HostWindow::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (shown_ && editor_) QnMoveEditor(editor_, 0, 0, area_->width(), area_->height());
}

bool HostWindow::SaveValue() {
  if (saveTo_.empty() || !editor_) return true;
  char* value = QnGetTextProperty(editor_, "Value");
  const std::string text = value ? value : "";
  QnFreeText(value);
  std::string reason;
  if (WriteFileAtomically(saveTo_, text, reason)) return true;
  std::fprintf(stderr, "quillnote-host: cannot write %s: %s\n", saveTo_.c_str(), reason.c_str());
  return false;
}

void HostWindow::closeEvent(QCloseEvent* event) {
  // The editor goes only once its content is safe, or the person chose to let it go.
  if (!SaveValue() &&
      QMessageBox::question(this, "Quillnote",
                            QString("The document could not be saved to %1. Close anyway?")
                                .arg(QString::fromStdString(saveTo_))) != QMessageBox::Yes) {
    event->ignore();
    return;
  }
  QnReleaseEditor(editor_);
  // Keeps the destructor from releasing the editor again, and later show and resize events from
  // using it.
  editor_ = nullptr;
  event->accept();
}
