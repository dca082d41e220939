// The keyboard's picture as the replay leaves it: the key down, a shift or a
// case toggle waiting for its next key, the keys at fault, the letters' case.
// The picture is the core's; its keys are found by their ids and classes.

const keyElement = (picture, key) => key && picture.querySelector(`#key-${key.group}-${key.line}`);

export function markKeys(picture, keyboard, problem) {
  for (const key of picture.querySelectorAll('.kb-key')) key.classList.remove('kb-down', 'kb-pending', 'kb-fault');
  const mark = (key, name) => keyElement(picture, key)?.classList.add(name);
  mark(keyboard?.down, 'kb-down');
  const waiting = { shift: '.kb-shift', case: '.kb-case' }[keyboard?.pending];
  if (waiting) for (const key of picture.querySelectorAll(waiting)) key.classList.add('kb-pending');
  if (problem) {
    mark(problem.key, 'kb-fault');
    mark(problem.otherKey, 'kb-fault');
  }
  picture.classList.toggle('kb-lower', Boolean(keyboard?.lowerCase));
}

// On a narrow screen the picture scrolls sideways: keep the key in sight.
export function showKey(picture, key) {
  const element = keyElement(picture, key);
  if (!element || picture.scrollWidth <= picture.clientWidth) return;
  const box = element.getBoundingClientRect();
  const frame = picture.getBoundingClientRect();
  if (box.left < frame.left || box.right > frame.right) {
    picture.scrollLeft += box.left - frame.left - (frame.width - box.width) / 2;
  }
}

// On a narrow screen the picture scrolls sideways under a copy of its group
// labels pinned at the left, and its note, cut at both edges there, is
// shown as a paragraph beneath, in the picture's own words.
export function pinLabels(box, note) {
  const picture = box.querySelector('svg');
  const keys = [...picture.querySelectorAll('.kb-key rect')].map((rect) => rect.x.baseVal.value);
  const width = Math.floor(Math.min(...keys)) - 2;
  const height = picture.viewBox.baseVal.height;
  const SVG = 'http://www.w3.org/2000/svg';
  const pinned = document.createElementNS(SVG, 'svg');
  pinned.setAttribute('viewBox', `0 0 ${width} ${height}`);
  pinned.setAttribute('width', String(width));
  pinned.setAttribute('height', String(height));
  pinned.setAttribute('class', 'kb kb-pinned');
  pinned.setAttribute('aria-hidden', 'true');
  // The picture's style sheet is the document's: the copies look as the labels do.
  pinned.append(...[...picture.querySelectorAll('.kb-group')].map((label) => label.cloneNode(true)));
  box.style.setProperty('--pinned-width', `${width}px`);
  box.prepend(pinned);
  note.textContent = [...picture.querySelectorAll('.kb-note')].map((line) => line.textContent).join(' ');
}
