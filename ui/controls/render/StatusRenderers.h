#pragma once

#include "platform/Variant.h"
#include "store/model/VynPointer.h"
#include "store/render/VynInterfaces.h"
#include "ui/controls/render/BaseRenderer.h"

// The renderers that go by a one-character code.
namespace salvent {

/// Gives consecutive images to a list of characters.
class TCharMapImageRenderer : public TImageRenderer {
public:
  TCharMapImageRenderer(const QString& characters, int offset) : fCharacters(characters), fOffset(offset) {}

  int GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const override;

private:
  QString fCharacters;
  int fOffset;
};

class TOrderStatusRenderer : public TImageRenderer {
public:
  int GetImageIndex(const TVynColumn* keyColumn, const TVynRecord* row) const override;
};

/// Shows the user's coloured mark, 'A' to 'I', in place of the text.
class TCheckMarkRenderer : public TBaseRenderer {
public:
  void Adjust(int& width) override { width = MarkColumnWidth; }
  bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;
};

/// Shows a sign for an urgent message, and no text.
class TUrgencyRenderer : public TBaseRenderer {
public:
  void Adjust(int& width) override { width += ImageSize + 2; }
  bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;
};

/// Green for an accepted entry and red for a refused one. The hint describes the status.
class TEntryStatusRenderer : public TBaseRenderer, public IHintProvider {
public:
  void Adjust(int& width) override { width = MarkColumnWidth; }
  bool Format(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;
  QString GetHint(const TVynColumn* column, const TVynRecord* row) override;
};

/// Gives a direction the colours of the entry dialogs.
class TBuySellRenderer : public TBaseRenderer {
public:
  bool Format(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;

  /// 'B' or 'S'; anything else is not coloured.
  virtual QChar GetDirection(const TVynColumn* keyColumn, const TVynRecord* row) const;
};

/// Puts the user's mark of a security after its code. It serves one table, and learns at its first cell how to find
/// that table's securities.
class TSecCodeRenderer : public TBaseRenderer {
public:
  /// Without a code column it draws nothing; without `securities` it asks OnGetSecurities.
  TSecCodeRenderer(TVynTable* table, TVynColumn* board, TVynColumn* code, TVynTable* securities = nullptr);

  void Adjust(int& width) override { width += ImageSize + Gap; }
  bool Render(TCellCanvas& canvas, const TVynColumn* column, const TVynRecord* row, QRect& rect) override;

  TGetSecuritiesEvent OnGetSecurities;
  TGetBoardMarketTypeEvent OnGetBoardMarketType;

private:
  enum class TRendererMode { rmUninitialized, rmDisabled, rmEnabled, rmEnabledWithSingleBoard };

  TRendererMode ChooseMode();
  const TVynRecord* FindSecurity(const TVynRecord& row);

  TVynPointer<TVynTable> fTable;
  TVynPointer<TVynTable> fSecurities;
  TVynPointer<TVynColumn> fSecBoard;
  TVynPointer<TVynColumn> fSecCode;
  Variant fBoard;
  TRendererMode fMode = TRendererMode::rmUninitialized;
};

}  // namespace salvent
