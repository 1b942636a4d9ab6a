% state = local_random (seed)
% [u, state] = local_random (state, n)
%
% A small random number generator of its own, so that the examples never touch the
% caller's rand and randn, and the same seed gives the same numbers in MATLAB and Octave.
% With one argument it returns the starting state for a seed (a non-negative integer);
% with two it returns n uniform numbers in [0, 1) as a 1-by-n row, and the state to pass
% to the next call.
%
% The generator is Wichmann and Hill's (1982): three multiplicative congruential
% generators with moduli below 2^15, whose scaled states are added modulo 1. Every
% product stays below 2^30, so all of it is exact in double arithmetic, and the n values
% come at once from the powers of each multiplier (doubled in log2(n) steps).
function [u, state] = local_random (state, n)
  moduli = [30269 30307 30323];
  multipliers = [171 172 170];
  if (nargin == 1)
    % Mix the seed into each state with a few rounds of the quadratic map h^2 + c, so that
    % neighbouring seeds give unrelated streams (the generator itself is linear in them).
    h = mod (state, moduli);
    for pass = 1:4
      h = mod (h .* h + [7919 5153 2971], moduli);
    end
    u = 1 + mod (h, moduli - 1);      % each state in 1..modulus-1
    return;
  end
  u = zeros (1, n);
  for g = 1:3
    m = moduli(g);
    powers = multipliers(g);      % a^1 .. a^k modulo m
    while (numel (powers) < n)
      powers = [powers, mod(powers * powers(end), m)];
    end
    x = mod (state(g) * powers(1:n), m);
    if (n > 0)
      state(g) = x(n);
    end
    u = u + x / m;
  end
  u = mod (u, 1);
end
