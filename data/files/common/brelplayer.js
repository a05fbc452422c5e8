/* Brellin Durud Ridad Player runtime: reads mp3player.xml beside the movie and plays it.
 * A skin's movie holds placeholders (data-brel="...") inside an element marked
 * data-brel-player; this script fills them. Plain ES5-level script, no outside address. */
(function () {
  'use strict';

  var CONFIG_DEFAULTS = {
    play_start: 'no', play_mode: 'all', volume: '30', album_countsongs: 'yes',
    album_sublist: 'yes', show_songtime: 'yes', show_song_url: 'no'
  };
  var CAPTION_DEFAULTS = {
    c_choose: 'Choose a category:', c_song_album: 'Category:', c_song_name: 'Title:',
    c_song_author: 'Composer:', c_load: 'LOAD STATUS', c_progess: 'Playing progress',
    c_button_prev: 'Previous Track', c_button_play: 'Play', c_button_pause: 'Pause',
    c_button_stop: 'Stop', c_button_next: 'Next Track', c_button_loop: 'Auto Loop Songs',
    c_button_volume: 'Volume Control', c_song_url: 'Purchase Now!'
  };
  // The runtime's own messages, in the languages the program ships. The visitor's browser picks
  // one (the program's preview asks for the program's language); English when none fits.
  var MESSAGES = {
    en: {
      notDocument: 'The playlist file is not a player document.',
      unreadable: 'The playlist file could not be read.',
      unreadableStatus: 'The playlist file could not be read (%1).',
      noSongs: 'No songs in the playlist.', links: 'Links',
      cannotPlay: 'Cannot play "%1".', noneCanPlay: 'None of the songs can be played.'
    },
    de: {
      notDocument: 'Die Wiedergabeliste ist kein Dokument dieses Players.',
      unreadable: 'Die Wiedergabeliste kann nicht gelesen werden.',
      unreadableStatus: 'Die Wiedergabeliste kann nicht gelesen werden (%1).',
      noSongs: 'Die Wiedergabeliste enthält keine Titel.', links: 'Links',
      cannotPlay: '„%1“ lässt sich nicht abspielen.', noneCanPlay: 'Keiner der Titel lässt sich abspielen.'
    },
    fr: {
      notDocument: 'Le fichier de la liste de lecture n’est pas un document de ce lecteur.',
      unreadable: 'Impossible de lire le fichier de la liste de lecture.',
      unreadableStatus: 'Impossible de lire le fichier de la liste de lecture (%1).',
      noSongs: 'La liste de lecture ne contient aucun morceau.', links: 'Liens',
      cannotPlay: 'Impossible de lire « %1 ».', noneCanPlay: 'Aucun des morceaux ne peut être lu.'
    },
    es: {
      notDocument: 'El archivo de la lista de reproducción no es un documento de este reproductor.',
      unreadable: 'No se puede leer el archivo de la lista de reproducción.',
      unreadableStatus: 'No se puede leer el archivo de la lista de reproducción (%1).',
      noSongs: 'La lista de reproducción no tiene canciones.', links: 'Enlaces',
      cannotPlay: 'No se puede reproducir «%1».', noneCanPlay: 'No se puede reproducir ninguna de las canciones.'
    }
  };

  function messageLanguage() {
    var wanted = navigator.languages && navigator.languages.length ? navigator.languages
      : [navigator.language || ''];
    for (var i = 0; i < wanted.length; i++) {
      var code = String(wanted[i] || '').toLowerCase().split('-')[0];
      if (Object.prototype.hasOwnProperty.call(MESSAGES, code)) return code;
    }
    return 'en';
  }
  var LANG = messageLanguage();

  // A message in the chosen language; %1 stands for `value`, taken as it is.
  function say(key, value) {
    return MESSAGES[LANG][key].replace('%1', function () { return String(value); });
  }

  var ICONS = {
    prev: 'M6 6h2v12H6zm3.5 6L18 18V6z',
    play: 'M8 5v14l11-7z',
    pause: 'M6 5h4v14H6zm8 0h4v14h-4z',
    stop: 'M6 6h12v12H6z',
    next: 'M16 6h2v12h-2zM6 18l8.5-6L6 6z',
    loop: 'M7 7h10v3l4-4-4-4v3H5v6h2zm10 10H7v-3l-4 4 4 4v-3h12v-6h-2z',
    cart: 'M7 18a2 2 0 1 0 0 4 2 2 0 0 0 0-4zm10 0a2 2 0 1 0 0 4 2 2 0 0 0 0-4zM7.2 14h9.9l3.6-8H5.2l-.9-2H1v2h2l3.6 7.6L5.2 16h14v-2z',
    note: 'M12 3v10.6A4 4 0 1 0 14 17V7h4V3z',
    volume: 'M3 9v6h4l5 5V4L7 9zm13.5 3A4.5 4.5 0 0 0 14 8v8a4.5 4.5 0 0 0 2.5-4z'
  };

  // ---- Reading the document ------------------------------------------------------------

  function childText(node, name) {
    for (var c = node.firstElementChild; c; c = c.nextElementSibling) {
      if (c.nodeName === name) return c.textContent.trim();
    }
    return '';
  }

  function parseDocument(text) {
    var doc = new DOMParser().parseFromString(text, 'application/xml');
    var root = doc.documentElement;
    if (!root || root.nodeName !== 'musicplayer' || doc.getElementsByTagNameNS('*', 'parsererror').length) {
      throw new Error(say('notDocument'));
    }
    var model = {
      type: root.getAttribute('type') || '', width: parseInt(root.getAttribute('width'), 10) || 0,
      height: parseInt(root.getAttribute('height'), 10) || 0, config: {}, captions: {},
      buttons: [], albums: []
    };
    for (var e = root.firstElementChild; e; e = e.nextElementSibling) {
      var id = e.getAttribute('id');
      if (e.nodeName === 'config' && !(id in model.config)) {
        model.config[id] = e.getAttribute('value') || '';
      } else if (e.nodeName === 'caption' && !(id in model.captions)) {
        model.captions[id] = e.textContent;
      } else if (e.nodeName === 'button') {
        model.buttons.push({ id: id, text: e.getAttribute('text') || '',
          link: e.getAttribute('link') || '', display: e.getAttribute('display') || '' });
      } else if (e.nodeName === 'station') {
        model.albums.push(parseAlbum(e));
      }
    }
    return model;
  }

  function parseAlbum(station) {
    var album = { name: station.getAttribute('name') || '', songs: [] };
    for (var s = station.firstElementChild; s; s = s.nextElementSibling) {
      if (s.nodeName !== 'song') continue;
      album.songs.push({ title: childText(s, 'title'), composer: childText(s, 'composer'),
        file: childText(s, 'file'), artistpic: childText(s, 'artistpic'),
        song_url: childText(s, 'song_url') });
    }
    return album;
  }

  function configValue(model, id) {
    return id in model.config ? model.config[id] : CONFIG_DEFAULTS[id];
  }
  function caption(model, id) {
    return id in model.captions ? model.captions[id] : CAPTION_DEFAULTS[id];
  }
  function isYes(text) { return String(text).toLowerCase() === 'yes'; }

  function startVolume(model) {
    var v = parseInt(configValue(model, 'volume'), 10);
    return isNaN(v) ? 30 : Math.max(0, Math.min(100, v));
  }

  // Local media ("radio/x.mp3") sit beside the document; a value with a scheme is an address.
  function resolveMedia(value, base) {
    value = (value || '').trim();
    if (!value) return '';
    if (/^[a-z][a-z0-9+.\-]*:/i.test(value)) return value;
    return new URL(value.split(/[\\/]/).map(encodeURIComponent).join('/'), base).href;
  }

  // Link buttons and purchase links must never run script in the player's page.
  function safeLink(value) {
    value = (value || '').trim();
    return /^(javascript|data|vbscript):/i.test(value.replace(/[\s\u0000-\u001f]/g, '')) ? '' : value;
  }

  function loadText(url) {
    return new Promise(function (resolve, reject) {
      var xhr = new XMLHttpRequest();
      xhr.open('GET', url, true);
      xhr.overrideMimeType('text/xml');
      xhr.onload = function () {
        if (xhr.status === 200 || (xhr.status === 0 && xhr.responseText)) resolve(xhr.responseText);
        else reject(new Error(say('unreadableStatus', xhr.status)));
      };
      xhr.onerror = function () { reject(new Error(say('unreadable'))); };
      xhr.send();
    }).catch(function (err) {
      if (!/^https?:/.test(url) || typeof fetch !== 'function') throw err;
      return fetch(url).then(function (r) {
        if (!r.ok) throw new Error(say('unreadableStatus', r.status));
        return r.text();
      });
    });
  }

  // ---- What plays next ------------------------------------------------------------------
  // counts: songs per album; cur: {a, s}; played: keys "a:s" of the running shuffle round.
  // Returns {song: {a, s} | null, played}. Pure, so it can be tested on its own.

  function firstSongFrom(counts, a, step) {
    for (var i = 0; i < counts.length; i++) {
      var k = ((a + step * i) % counts.length + counts.length) % counts.length;
      if (counts[k] > 0) return { a: k, s: step > 0 ? 0 : counts[k] - 1 };
    }
    return null;
  }

  function stepInOrder(counts, cur, step, withinAlbum) {
    if (!cur) return firstSongFrom(counts, 0, 1);
    var s = cur.s + step;
    if (s >= 0 && s < counts[cur.a]) return { a: cur.a, s: s };
    if (withinAlbum) return { a: cur.a, s: step > 0 ? 0 : counts[cur.a] - 1 };
    return firstSongFrom(counts, cur.a + step, step);
  }

  function shufflePick(counts, cur, played, random) {
    var all = [];
    counts.forEach(function (n, a) { for (var s = 0; s < n; s++) all.push(a + ':' + s); });
    if (!all.length) return { song: null, played: [] };
    var curKey = cur ? cur.a + ':' + cur.s : '';
    played = (played || []).slice();
    if (curKey && played.indexOf(curKey) < 0) played.push(curKey);
    var left = all.filter(function (k) { return played.indexOf(k) < 0; });
    if (!left.length) {
      // A new round: every song again, but not the one that just ended.
      played = [];
      left = all.length > 1 ? all.filter(function (k) { return k !== curKey; }) : all;
    }
    var key = left[Math.min(left.length - 1, Math.floor(random() * left.length))];
    played.push(key);
    var parts = key.split(':');
    return { song: { a: +parts[0], s: +parts[1] }, played: played };
  }

  function chooseNext(mode, counts, cur, ended, played, random) {
    if (mode === 'none' && ended) return { song: null, played: played || [] };
    if (mode === 'none' || mode === 'all' || mode === 'album') {
      return { song: stepInOrder(counts, cur, 1, mode === 'album' && !!cur), played: played || [] };
    }
    return shufflePick(counts, cur, played, random || Math.random);
  }

  function choosePrevious(mode, counts, cur) {
    return stepInOrder(counts, cur, -1, mode === 'album' && !!cur);
  }

  // ---- Building the player ------------------------------------------------------------

  function make(tag, attrs, text) {
    var node = document.createElement(tag);
    for (var k in attrs || {}) node.setAttribute(k, attrs[k]);
    if (text !== undefined) node.textContent = text;
    return node;
  }

  function iconButton(name, hint, cls) {
    var b = make('button', { type: 'button', 'class': 'brel-btn ' + (cls || 'brel-' + name),
      title: hint, 'aria-label': hint });
    b.innerHTML = svg(name);
    return b;
  }
  function svg(name) {
    return '<svg viewBox="0 0 24 24" aria-hidden="true" focusable="false"><path d="' +
      ICONS[name] + '"/></svg>';
  }

  function formatTime(seconds) {
    if (!isFinite(seconds) || seconds < 0) return '0:00';
    seconds = Math.floor(seconds);
    var m = Math.floor(seconds / 60), s = seconds % 60;
    return m + ':' + (s < 10 ? '0' : '') + s;
  }

  function start(root, options) {
    if (root.brelPlayer) return root.brelPlayer;
    options = options || {};
    var docUrl = new URL(options.document || root.getAttribute('data-brel-document') ||
      'mp3player.xml', document.baseURI).href;
    var p = new Player(root, docUrl);
    root.brelPlayer = p;
    p.ready = loadText(docUrl).then(function (text) {
      p.open(parseDocument(text));
    }).catch(function (err) {
      p.fail(err.message);
    });
    return p;
  }

  function Player(root, docUrl) {
    this.root = root;
    this.docUrl = docUrl;
    this.audio = new Audio();
    this.audio.preload = 'metadata';
    this.cur = null;
    this.played = [];
    this.history = [];
    this.failed = {};
    this.durations = {};
    this.skipsInARow = 0;
    this.wantPlay = false;
    this.parts = {};
    root.setAttribute('data-brel-state', 'loading');
    root.classList.add('brel');
  }

  var P = Player.prototype;

  P.fail = function (message) {
    this.root.setAttribute('data-brel-state', 'error');
    this.setStatus(message, true, LANG);
  };

  // `lang`: the language of a message of the runtime's own, which may differ from the page's.
  P.setStatus = function (text, isError, lang) {
    var st = this.root.querySelector('[data-brel="status"]');
    if (!st) return;
    st.textContent = text || '';
    st.classList.toggle('brel-error', !!isError);
    if (lang) st.setAttribute('lang', lang);
    else st.removeAttribute('lang');
  };

  P.open = function (model) {
    this.model = model;
    this.mode = configValue(model, 'play_mode');
    this.loopOn = this.mode !== 'none';
    this.counts = model.albums.map(function (a) { return a.songs.length; });
    this.total = this.counts.reduce(function (x, y) { return x + y; }, 0);
    this.build();
    this.bindAudio();
    if (this.listTimes) this.probeDurations();
    this.setVolume(startVolume(model));
    var first = firstSongFrom(this.counts, 0, 1);
    if (first) this.select(first, false);
    else this.setStatus(say('noSongs'), false, LANG);
    this.root.classList.toggle('brel-empty', !first);
    this.root.setAttribute('data-brel-state', 'ready');
    if (first && configValue(model, 'play_start') === 'yes') this.play();
  };

  P.effectiveMode = function () {
    if (!this.loopOn) return 'none';
    return this.mode === 'none' ? 'all' : this.mode;
  };

  P.song = function (pos) {
    pos = pos || this.cur;
    return pos ? this.model.albums[pos.a].songs[pos.s] : null;
  };

  P.each = function (name, fn) {
    var nodes = this.root.querySelectorAll('[data-brel="' + name + '"]');
    for (var i = 0; i < nodes.length; i++) fn.call(this, nodes[i]);
  };

  P.build = function () {
    var self = this;
    ['album', 'title', 'composer'].forEach(function (f) {
      var id = { album: 'c_song_album', title: 'c_song_name', composer: 'c_song_author' }[f];
      self.each(f, function (box) {
        box.textContent = '';
        box.classList.add('brel-field');
        box.appendChild(make('span', { 'class': 'brel-label' }, caption(self.model, id)));
        box.appendChild(document.createTextNode(' '));
        box.appendChild(make('span', { 'class': 'brel-value' }));
      });
    });
    this.each('status', function (box) {
      box.classList.add('brel-status');
      box.setAttribute('role', 'status');
      box.setAttribute('aria-live', 'polite');
    });
    this.each('cover', this.buildCover);
    this.each('chooser', this.buildChooser);
    this.each('list', this.buildList);
    this.each('controls', this.buildControls);
    this.each('progress', this.buildProgress);
    this.each('volume', this.buildVolume);
    this.each('purchase', this.buildPurchase);
    this.each('links', this.buildLinks);
    this.buildPrompt();
    this.setupMediaSession();
  };

  P.buildCover = function (box) {
    box.classList.add('brel-cover', 'brel-cover-none');
    box.innerHTML = svg('note');
    var img = make('img', { alt: '' });
    img.addEventListener('error', function () { box.classList.add('brel-cover-none'); });
    img.addEventListener('load', function () { box.classList.remove('brel-cover-none'); });
    box.appendChild(img);
  };

  P.buildChooser = function (box) {
    var self = this, m = this.model;
    var countSongs = isYes(configValue(m, 'album_countsongs'));
    var sublist = isYes(configValue(m, 'album_sublist'));
    var sel = make('select', { 'class': 'brel-chooser', 'aria-label': caption(m, 'c_choose'),
      title: caption(m, 'c_choose') });
    var prompt = make('option', { value: '', disabled: '' }, caption(m, 'c_choose'));
    sel.appendChild(prompt);
    m.albums.forEach(function (album, a) {
      var label = album.name + (countSongs ? ' (' + album.songs.length + ')' : '');
      sel.appendChild(make('option', { value: 'a' + a, 'class': 'brel-opt-album' }, label));
      if (!sublist) return;
      album.songs.forEach(function (song, s) {
        sel.appendChild(make('option', { value: 's' + a + ':' + s, 'class': 'brel-opt-song' },
          '\u00a0\u00a0\u00a0' + (song.title || '\u2014')));
      });
    });
    sel.value = '';
    sel.addEventListener('change', function () {
      var v = sel.value;
      if (v.charAt(0) === 'a') {
        var a = +v.slice(1);
        if (self.counts[a]) self.select({ a: a, s: 0 }, self.wantPlay);
        else self.showAlbumOnly(a);
      } else if (v.charAt(0) === 's') {
        var parts = v.slice(1).split(':');
        self.select({ a: +parts[0], s: +parts[1] }, true);
      }
    });
    box.appendChild(sel);
  };

  P.showAlbumOnly = function (a) {
    this.listAlbum = a;
    this.renderList();
  };

  P.buildList = function (box) {
    box.appendChild(make('ol', { 'class': 'brel-list' }));
    // A skin that lists durations asks for them; they follow the song time option.
    if (box.hasAttribute('data-brel-durations') && isYes(configValue(this.model, 'show_songtime'))) {
      this.listTimes = true;
    }
  };

  P.showDuration = function (key, seconds) {
    if (!isFinite(seconds) || seconds <= 0) return;
    this.durations[key] = seconds;
    this.each('list', function (box) {
      var span = box.querySelector('.brel-item-time[data-song="' + key + '"]');
      if (span) span.textContent = formatTime(seconds);
    });
  };

  // Reads each song's length from its file's header, one file at a time, for the list.
  P.probeDurations = function () {
    var self = this, queue = [];
    this.model.albums.forEach(function (album, a) {
      album.songs.forEach(function (song, s) {
        var src = resolveMedia(song.file, self.docUrl);
        if (src) queue.push({ key: a + ':' + s, src: src });
      });
    });
    var probe = new Audio(), timer = null;
    probe.preload = 'metadata';
    var nextOne = function () {
      clearTimeout(timer);
      var item = queue.shift();
      if (!item) { probe.removeAttribute('src'); return; }
      if (self.durations[item.key]) { nextOne(); return; }
      probe.onloadedmetadata = function () { self.showDuration(item.key, probe.duration); nextOne(); };
      probe.onerror = nextOne;
      // A server that never answers holds up only its own song.
      timer = setTimeout(nextOne, 10000);
      probe.src = item.src;
    };
    nextOne();
  };

  P.renderList = function () {
    var self = this;
    var a = this.listAlbum !== undefined ? this.listAlbum : (this.cur ? this.cur.a : -1);
    this.each('list', function (box) {
      var ol = box.querySelector('ol');
      ol.textContent = '';
      box.setAttribute('aria-label', a >= 0 ? this.model.albums[a].name : '');
      if (a < 0) return;
      this.model.albums[a].songs.forEach(function (song, s) {
        var li = make('li');
        var b = make('button', { type: 'button', 'class': 'brel-item' });
        b.appendChild(make('span', { 'class': 'brel-item-title' }, song.title));
        if (song.composer) b.appendChild(make('span', { 'class': 'brel-item-composer' }, song.composer));
        if (self.listTimes) {
          var d = self.durations[a + ':' + s];
          b.appendChild(make('span', { 'class': 'brel-item-time', 'data-song': a + ':' + s },
            d ? formatTime(d) : ''));
        }
        if (self.cur && self.cur.a === a && self.cur.s === s) b.setAttribute('aria-current', 'true');
        if (self.failed[a + ':' + s]) b.classList.add('brel-bad');
        b.addEventListener('click', function () { self.select({ a: a, s: s }, true); });
        li.appendChild(b);
        ol.appendChild(li);
      });
    });
  };

  P.buildControls = function (box) {
    var self = this, m = this.model;
    box.classList.add('brel-controls');
    var prev = iconButton('prev', caption(m, 'c_button_prev'));
    var play = iconButton('play', caption(m, 'c_button_play'), 'brel-play');
    var stop = iconButton('stop', caption(m, 'c_button_stop'));
    var next = iconButton('next', caption(m, 'c_button_next'));
    var loop = iconButton('loop', caption(m, 'c_button_loop'));
    loop.setAttribute('aria-pressed', String(this.loopOn));
    prev.addEventListener('click', function () { self.previous(); });
    play.addEventListener('click', function () { self.togglePlay(); });
    stop.addEventListener('click', function () { self.stop(); });
    next.addEventListener('click', function () { self.next(); });
    loop.addEventListener('click', function () {
      self.loopOn = !self.loopOn;
      loop.setAttribute('aria-pressed', String(self.loopOn));
    });
    var only = (box.getAttribute('data-brel-buttons') || 'prev play stop next loop').split(/\s+/);
    var all = { prev: prev, play: play, stop: stop, next: next, loop: loop };
    only.forEach(function (n) { if (all[n]) box.appendChild(all[n]); });
    if (!this.total) [prev, play, stop, next].forEach(function (b) { b.disabled = true; });
  };

  P.buildProgress = function (box) {
    var self = this, m = this.model;
    box.classList.add('brel-progress');
    if (!isYes(configValue(m, 'show_songtime'))) { box.hidden = true; return; }
    var range = make('input', { type: 'range', min: '0', max: '0', step: '1', value: '0',
      'class': 'brel-seek', 'aria-label': caption(m, 'c_progess'), title: caption(m, 'c_progess') });
    range.addEventListener('input', function () {
      if (isFinite(self.audio.duration)) self.audio.currentTime = +range.value;
    });
    box.appendChild(make('span', { 'class': 'brel-elapsed' }, '0:00'));
    box.appendChild(range);
    box.appendChild(make('span', { 'class': 'brel-total' }, '0:00'));
  };

  P.buildVolume = function (box) {
    var self = this, hint = caption(this.model, 'c_button_volume');
    box.classList.add('brel-volume');
    var icon = make('span', { 'class': 'brel-volume-icon', 'aria-hidden': 'true' });
    icon.innerHTML = svg('volume');
    // Any whole percent can be stored (64 stays 64); the arrow keys move in fives.
    var range = make('input', { type: 'range', min: '0', max: '100', step: '1',
      'class': 'brel-vol', 'aria-label': hint, title: hint });
    range.addEventListener('input', function () { self.setVolume(+range.value); });
    range.addEventListener('keydown', function (e) {
      var dir = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 }[e.key];
      if (!dir) return;
      e.preventDefault();
      self.setVolume(Math.max(0, Math.min(100, Math.round(+range.value / 5) * 5 + 5 * dir)));
    });
    box.appendChild(icon);
    box.appendChild(range);
  };

  P.buildPurchase = function (box) {
    var hint = caption(this.model, 'c_song_url');
    var a = make('a', { 'class': 'brel-purchase', target: '_blank', rel: 'noopener noreferrer',
      title: hint });
    a.innerHTML = svg('cart');
    a.appendChild(make('span', {}, hint));
    box.appendChild(a);
    box.hidden = true;
  };

  P.buildLinks = function (box) {
    var shown = 0;
    box.classList.add('brel-links');
    box.setAttribute('role', 'navigation');
    box.setAttribute('aria-label', say('links'));
    this.model.buttons.forEach(function (b) {
      if (b.display !== 'yes') return;
      var a = make('a', { 'class': 'brel-link', target: '_blank', rel: 'noopener noreferrer',
        'data-button': b.id }, b.text || b.link);
      var href = safeLink(b.link);
      if (href) a.setAttribute('href', href);
      box.appendChild(a);
      shown++;
    });
    box.hidden = !shown;
  };

  P.buildPrompt = function () {
    var self = this;
    var b = make('button', { type: 'button', 'class': 'brel-prompt' });
    b.innerHTML = svg('play');
    b.appendChild(make('span', {}, caption(this.model, 'c_button_play')));
    b.hidden = true;
    b.addEventListener('click', function () { b.hidden = true; self.play(); });
    this.prompt = b;
    this.root.appendChild(b);
  };

  // ---- Playing ----------------------------------------------------------------------------

  P.bindAudio = function () {
    var self = this, au = this.audio;
    var loading = function () {
      if (self.wantPlay && !self.skipsInARow) self.setStatus(caption(self.model, 'c_load'));
    };
    au.addEventListener('loadstart', loading);
    au.addEventListener('waiting', loading);
    au.addEventListener('playing', function () {
      // After skipping a song its report stays on show while the next one plays.
      if (!self.skipsInARow) self.setStatus(caption(self.model, 'c_progess'));
      self.skipsInARow = 0;
      self.showPlaying(true);
    });
    au.addEventListener('pause', function () { self.showPlaying(false); });
    au.addEventListener('timeupdate', function () { self.showTime(); });
    au.addEventListener('durationchange', function () {
      self.showTime();
      if (self.cur) self.showDuration(self.cur.a + ':' + self.cur.s, au.duration);
    });
    au.addEventListener('ended', function () { self.advance(true); });
    au.addEventListener('error', function () { self.songFailed(); });
  };

  P.select = function (pos, play) {
    var song = this.song(pos);
    if (!song) return;
    if (this.cur && (this.cur.a !== pos.a || this.cur.s !== pos.s)) this.history.push(this.cur);
    this.cur = { a: pos.a, s: pos.s };
    this.listAlbum = undefined;
    var src = resolveMedia(song.file, this.docUrl);
    this.audio.pause();
    if (src) this.audio.src = src; else this.audio.removeAttribute('src');
    this.showSong(song);
    this.renderList();
    this.updateMediaSession(song);
    if (play) this.wantPlay = true;
    if (!src) { this.songFailed(); return; }
    if (play) this.play();
    else this.setStatus('');
  };

  P.showSong = function (song) {
    var self = this, m = this.model;
    var values = { album: m.albums[this.cur.a].name, title: song.title, composer: song.composer };
    Object.keys(values).forEach(function (f) {
      self.each(f, function (box) {
        box.querySelector('.brel-value').textContent = values[f];
        box.classList.toggle('brel-blank', !values[f]);
      });
    });
    var pic = resolveMedia(song.artistpic, this.docUrl);
    this.each('cover', function (box) {
      var img = box.querySelector('img');
      box.classList.add('brel-cover-none');
      if (pic) img.src = pic; else img.removeAttribute('src');
    });
    var showBuy = isYes(configValue(m, 'show_song_url')) && !!safeLink(song.song_url);
    this.each('purchase', function (box) {
      box.hidden = !showBuy;
      var a = box.querySelector('a');
      if (showBuy) a.setAttribute('href', safeLink(song.song_url)); else a.removeAttribute('href');
    });
    this.each('chooser', function (box) {
      var sel = box.querySelector('select');
      var key = 's' + this.cur.a + ':' + this.cur.s;
      sel.value = sel.querySelector('option[value="' + key + '"]') ? key : 'a' + this.cur.a;
    });
    this.showTime();
  };

  P.showTime = function () {
    var au = this.audio, t = au.currentTime || 0, d = isFinite(au.duration) ? au.duration : 0;
    this.each('progress', function (box) {
      if (box.hidden) return;
      var range = box.querySelector('input');
      range.max = String(Math.floor(d));
      range.value = String(Math.floor(t));
      range.setAttribute('aria-valuetext', formatTime(t) + ' / ' + formatTime(d));
      box.querySelector('.brel-elapsed').textContent = formatTime(t);
      box.querySelector('.brel-total').textContent = formatTime(d);
    });
  };

  P.showPlaying = function (playing) {
    var m = this.model;
    this.root.classList.toggle('brel-playing', playing);
    this.each('controls', function (box) {
      var b = box.querySelector('.brel-play');
      if (!b) return;
      var hint = caption(m, playing ? 'c_button_pause' : 'c_button_play');
      b.innerHTML = svg(playing ? 'pause' : 'play');
      b.setAttribute('aria-label', hint);
      b.title = hint;
    });
    if ('mediaSession' in navigator) navigator.mediaSession.playbackState = playing ? 'playing' : 'paused';
  };

  P.play = function () {
    var self = this;
    if (!this.cur) {
      var first = firstSongFrom(this.counts, 0, 1);
      if (!first) return;
      this.select(first, false);
    }
    this.wantPlay = true;
    if (this.failed[this.cur.a + ':' + this.cur.s]) { this.songFailed(); return; }
    var started = this.audio.play();
    if (started && started.catch) {
      started.catch(function (err) {
        if (err && err.name === 'NotAllowedError') {
          self.wantPlay = false;
          self.prompt.hidden = false;
          self.setStatus('');
        }
      });
    }
  };

  P.pause = function () { this.wantPlay = false; this.audio.pause(); };
  P.togglePlay = function () { if (this.audio.paused) this.play(); else this.pause(); };

  P.stop = function () {
    this.wantPlay = false;
    this.audio.pause();
    try { this.audio.currentTime = 0; } catch (e) { /* no media yet */ }
    this.setStatus('');
    this.showTime();
  };

  P.setVolume = function (v) {
    this.audio.volume = v / 100;
    this.each('volume', function (box) {
      var r = box.querySelector('input');
      r.value = String(v);
      r.setAttribute('aria-valuetext', v + '%');
    });
  };

  P.advance = function (ended) {
    var r = chooseNext(this.effectiveMode(), this.counts, this.cur, ended, this.played, Math.random);
    this.played = r.played;
    if (r.song) this.select(r.song, ended || this.wantPlay);
    else this.stop();
  };

  P.next = function () { this.advance(false); };

  P.previous = function () {
    var back = this.effectiveMode() === 'shuffle' ? this.history.pop() : null;
    var pos = back || choosePrevious(this.effectiveMode(), this.counts, this.cur);
    if (!pos) return;
    this.select(pos, this.wantPlay);
    if (back) this.history.pop();
  };

  // A song that cannot be played is marked, reported, and passed over while playing.
  P.songFailed = function () {
    if (!this.cur) return;
    var song = this.song();
    this.failed[this.cur.a + ':' + this.cur.s] = true;
    this.renderList();
    this.setStatus(say('cannotPlay', song.title || song.file), true, LANG);
    if (!this.wantPlay) return;
    this.skipsInARow++;
    if (this.skipsInARow >= this.total) {
      this.wantPlay = false;
      this.skipsInARow = 0;
      this.setStatus(say('noneCanPlay'), true, LANG);
      return;
    }
    var self = this, mode = this.effectiveMode() === 'shuffle' ? 'shuffle' : 'all';
    setTimeout(function () {
      var r = chooseNext(mode, self.counts, self.cur, false, self.played, Math.random);
      self.played = r.played;
      if (r.song) self.select(r.song, true);
    }, 0);
  };

  P.setupMediaSession = function () {
    if (!('mediaSession' in navigator)) return;
    var self = this, ms = navigator.mediaSession;
    var handlers = {
      play: function () { self.play(); }, pause: function () { self.pause(); },
      stop: function () { self.stop(); }, previoustrack: function () { self.previous(); },
      nexttrack: function () { self.next(); },
      seekto: function (d) { if (isFinite(self.audio.duration)) self.audio.currentTime = d.seekTime; }
    };
    Object.keys(handlers).forEach(function (k) {
      try { ms.setActionHandler(k, handlers[k]); } catch (e) { /* action not offered */ }
    });
  };

  P.updateMediaSession = function (song) {
    if (!('mediaSession' in navigator) || typeof MediaMetadata === 'undefined') return;
    var pic = resolveMedia(song.artistpic, this.docUrl);
    navigator.mediaSession.metadata = new MediaMetadata({
      title: song.title, artist: song.composer, album: this.model.albums[this.cur.a].name,
      artwork: pic ? [{ src: pic }] : []
    });
  };

  function boot() {
    var roots = document.querySelectorAll('[data-brel-player]');
    for (var i = 0; i < roots.length; i++) start(roots[i]);
  }

  window.BrelPlayer = {
    start: start, boot: boot, parseDocument: parseDocument, chooseNext: chooseNext,
    choosePrevious: choosePrevious, resolveMedia: resolveMedia, safeLink: safeLink,
    formatTime: formatTime, CONFIG_DEFAULTS: CONFIG_DEFAULTS, CAPTION_DEFAULTS: CAPTION_DEFAULTS
  };
  boot();
  if (document.readyState === 'loading') document.addEventListener('DOMContentLoaded', boot);
})();
