// Printing a picture: the picture laid out on one page of the printer's default paper as a PDF, sent to a
// printer of the print system. Tests install a service that keeps the PDF with PrintService::setShared.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/files.h"
#include "platform/graphics/image.h"

namespace media {

struct PaperSize {
  double width = 595.28;  // points; A4 unless the printer says otherwise
  double height = 841.89;
};

struct PrintError {
  std::string domain;
  unsigned code = 0;
  std::string message;
};

// Nothing when the job was accepted, else why not.
using PrintReply = std::function<void(std::optional<PrintError> error)>;

struct PrintJob {
  std::string printer;
  std::string name;  // the job's name in the printer's queue
  bool duplexLongEdge = false;
};

class PrintService {
 public:
  virtual ~PrintService();
  // The printers that take jobs, the default first; empty when printing is not possible.
  virtual std::vector<std::string> printerNames() = 0;
  // Prints the picture (as shown, turned upright) on a worker; `done` runs on the main thread, never
  // inside this call.
  virtual void printImage(const PrintJob& job, gfx::ImagePtr image, PrintReply done) = 0;

  // The print system unless a service was installed.
  static std::shared_ptr<PrintService> shared();
  // Installs a service in place of the real one (null brings the real one back).
  static void setShared(std::shared_ptr<PrintService> service);
};

// One page of the paper with the picture fitted inside its margins and centred, as a PDF file; the
// picture is embedded as JPEG at quality 0.95.
[[nodiscard]] core::IoStatus writePrintPdf(const std::string& path, const gfx::ImagePtr& image,
                                           PaperSize paper);

// The print system (CUPS): the default paper of the printer, the job sent as a PDF.
class CupsPrintService : public PrintService {
 public:
  std::vector<std::string> printerNames() override;
  void printImage(const PrintJob& job, gfx::ImagePtr image, PrintReply done) override;
};

}  // namespace media
