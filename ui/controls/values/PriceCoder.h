#pragma once

#include <deque>

#include <QObject>

#include "foundation/broadcast/BroadcastBus.h"
#include "platform/Variant.h"
#include "store/VynFwd.h"

namespace salvent {

class ISettingsObserver;
class TUlmarManager;
class TVynParams;

/// Writes the prices and volumes of one security, whose decimals and lot size it knows.
class IPriceCoder {
public:
  virtual ~IPriceCoder() = default;

  /// -1 while they are unknown.
  virtual int GetDecimals() const = 0;
  virtual void SetDecimals(int decimals) = 0;
  virtual TFixed GetLotSize() const = 0;

  /// By a record that names a security; null for none.
  virtual void Initialize(const TVynRecord* row, bool historical) = 0;
  /// False when the security isn't known yet. The coder's owner is then told when to try again.
  virtual bool InitializeEx(const Variant& board, const Variant& code, bool historical) = 0;

  virtual QString DisplayPrice(double value) const = 0;
  virtual QString DisplayVolume(double value) const = 0;
};

/// The coder of the trading engine's securities.
class TTEPriceCoder : public IPriceCoder {
public:
  /// `params` are the owner's, and name the security. All three must outlive the coder.
  TTEPriceCoder(ISettingsObserver& owner, TUlmarManager& manager, const TVynParams& params)
      : fOwner(owner), fManager(manager), fParams(params) {}
  ~TTEPriceCoder() override;
  Q_DISABLE_COPY_MOVE(TTEPriceCoder)

  int GetDecimals() const override { return fDecimals; }
  void SetDecimals(int decimals) override { fDecimals = decimals; }
  TFixed GetLotSize() const override { return fLotSize; }

  void Initialize(const TVynRecord* row, bool historical) override;
  bool InitializeEx(const Variant& board, const Variant& code, bool historical) override;
  void InitializeWithSecRow(const TVynRecord* security, bool historical);

  /// Above a million, in millions with three digits.
  QString DisplayPrice(double value) const override;
  QString DisplayVolume(double value) const override;

private:
  friend class TTEPriceCodersManager;

  const TVynRecord* GetSecRow(const Variant& board, const Variant& code) const;

  ISettingsObserver& fOwner;
  TUlmarManager& fManager;
  const TVynParams& fParams;
  int fDecimals = -1;
  TFixed fLotSize = 1;
  bool fUsesWebData = false;
};

/// Keeps coders waiting while the securities are loaded for them. The main window has the only one, on its bus.
class TTEPriceCodersManager : public QObject, public IBroadcastListener {
public:
  explicit TTEPriceCodersManager(QObject* owner = nullptr);

  bool TryInitCoder(TTEPriceCoder& coder, const Variant& board, const Variant& code, bool historical);
  void ReleaseCoder(const TTEPriceCoder& coder) { std::erase(fWaiting, &coder); }

  void HandleBroadcast(TBroadcast& broadcast) override;
  QString ListenerInfo() const override { return "TTEPriceCodersManager"; }

private:
  void OnSecsLoaded();

  bool fInitialized = false;
  bool fLoadingIsRequested = false;
  bool fResolving = false;
  std::deque<TTEPriceCoder*> fWaiting;
};

/// Null while there is none.
TTEPriceCodersManager* PriceCodersManager();

}  // namespace salvent
