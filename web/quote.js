// Typed text as a message quotes it: 40 characters at most, cut with an ellipsis, never inside a character.
'use strict';
const quote = (text, most = 40) => {
  if (text.length <= most) return `"${text}"`;
  const cut = /[\uD800-\uDBFF]/.test(text[most - 2]) ? most - 2 : most - 1;
  return `"${text.slice(0, cut)}\u2026"`;
};
