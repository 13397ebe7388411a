// @ts-check
// The game's one sound channel in Web Audio: a new clip cuts off the one playing; muting silences
// the channel without stopping it. Browsers start audio only after the player has touched the
// page, so the audio context is made (or resumed) on the first touch, click or key; it is
// suspended while the page is hidden and resumed when it shows again. A running context keeps an
// audio thread busy even in silence, so once no clip has played for QUIET_MS it is suspended too,
// and the next touch or key resumes it. A browser that cannot make one (no audio context, or one
// that refuses to start) gets silent play, said once.

/** Silence after the last clip (or touch) before the context is suspended. */
export const QUIET_MS = 2000;

// Starts an audio context's resume or suspend: older engines give no promise back, and a refusal
// leaves the sound as it was.
/** @param {() => Promise<void> | undefined} change */
function quietly(change) {
  try {
    change()?.catch(() => {});
  } catch {
    // As a refusal.
  }
}

export class Speaker {
  constructor() {
    this.unavailable = false;
    /** @type {Map<number, { samples: Int16Array, sampleRate: number }>} */
    this.clips = new Map();
    /** @type {Map<number, AudioBuffer>} */
    this.buffers = new Map();
    /** @type {AudioContext | null} */
    this.context = null;
    /** @type {GainNode | null} */
    this.gain = null;
    /** @type {AudioBufferSourceNode | null} */
    this.source = null;
    this.muted = false;
    this.plays = 0;
    /** @type {ReturnType<typeof setTimeout> | undefined} */
    this.quietTimer = undefined;
    document.addEventListener('visibilitychange', () => {
      if (!this.context) return;
      if (document.visibilityState === 'hidden') {
        clearTimeout(this.quietTimer);
        quietly(() => this.context?.suspend());
      } else {
        quietly(() => this.context?.resume());
        this.suspendWhenQuiet(0);
      }
    });
  }

  /**
   * Suspends the context once nothing has played for QUIET_MS after `playingSeconds` from now.
   * @param {number} playingSeconds
   */
  suspendWhenQuiet(playingSeconds) {
    clearTimeout(this.quietTimer);
    this.quietTimer = setTimeout(() => {
      this.quietTimer = undefined;
      if (this.context && this.context.state === 'running') quietly(() => this.context?.suspend());
    }, QUIET_MS + playingSeconds * 1000);
  }

  unlock() {
    if (this.unavailable) return;
    if (!this.context) {
      try {
        // Older Safari names it only with its prefix.
        const Context = globalThis.AudioContext ?? /** @type {any} */ (globalThis).webkitAudioContext;
        if (typeof Context !== 'function') throw new Error('this browser has no Web Audio');
        /** @type {AudioContext} */
        const context = new Context();
        const gain = context.createGain();
        gain.gain.value = this.muted ? 0 : 1;
        gain.connect(context.destination);
        this.gain = gain;
        this.context = context;
      } catch (error) {
        this.unavailable = true;
        this.gain = null;
        console.warn(`twofold: sound cannot start (${error instanceof Error ? error.message : String(error)}); the game plays silently`);
        return;
      }
    }
    if (document.visibilityState !== 'visible') return;
    // iOS leaves a context "interrupted" after a call or another app's sound.
    const resting = this.context.state === 'suspended' || this.context.state === 'interrupted';
    if (resting) quietly(() => this.context?.resume());
    // Whether or not a clip follows this touch, the context rests again after a quiet while.
    // (A clip playing has its own, later, time set.)
    if (this.quietTimer === undefined) this.suspendWhenQuiet(0);
  }

  /**
   * @param {number} id
   * @param {Int16Array} samples
   * @param {number} sampleRate
   */
  keep(id, samples, sampleRate) {
    this.clips.set(id, { samples, sampleRate });
  }

  /**
   * @param {AudioContext} context
   * @param {number} id
   */
  buffer(context, id) {
    let buffer = this.buffers.get(id);
    const clip = this.clips.get(id);
    if (buffer === undefined && clip) {
      buffer = context.createBuffer(1, Math.max(1, clip.samples.length), clip.sampleRate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < clip.samples.length; i += 1) channel[i] = clip.samples[i] / 32768;
      this.buffers.set(id, buffer);
    }
    return buffer;
  }

  /**
   * @param {number} id
   * @param {boolean} muted
   */
  play(id, muted) {
    this.mute(muted);
    // Before the first touch there is no sound to play into.
    const { context, gain } = this;
    if (!context || !gain) return;
    const buffer = this.buffer(context, id);
    if (!buffer) return;
    if (this.source) this.source.stop();
    const source = context.createBufferSource();
    source.buffer = buffer;
    source.connect(gain);
    source.start();
    this.source = source;
    this.plays += 1;
    this.suspendWhenQuiet(buffer.duration);
  }

  /** @param {boolean} muted */
  mute(muted) {
    this.muted = muted;
    if (this.gain) this.gain.gain.value = muted ? 0 : 1;
  }
}
