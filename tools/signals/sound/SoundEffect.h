#pragma once

#include <functional>

#include <QUrl>

class QObject;

namespace salvent {

/// A sound that plays a file once. Qt's sound output, and the twenty libraries that it brings, are in a library of
/// their own that the first sound loads, rather than one that every start of the program loads.
class ISoundEffect {
public:
  enum class TStatus { Idle, Loading, Ready, Failed };

  virtual ~ISoundEffect() = default;

  virtual QUrl Source() const = 0;
  virtual void SetSource(const QUrl& source) = 0;
  virtual TStatus Status() const = 0;
  /// Plays the source as soon as it is loaded, in place of what still plays.
  virtual void Play() = 0;
  virtual void Stop() = 0;
  /// What a timer for the effect's own business lives on, and goes with it.
  virtual QObject& Context() = 0;

  std::function<void()> OnStatusChanged;
};

/// The library beside the program, and the function in it that makes an effect.
inline constexpr char SoundLibraryFile[] = "libsalvent-sound.so";
inline constexpr char NewSoundEffectName[] = "salvent_NewSoundEffect";
using TNewSoundEffect = ISoundEffect* (*)();

}  // namespace salvent
