% rig = read_rig (file)
%
% Reads a stereo rig's calibration as bench/make_real_pairs.py writes it (bench/realpairs/
% chess.rig): lines "# key: numbers", matrices column-major. rig has fields K1 and K2
% (3-by-3 intrinsics of camera 1 and 2), R (3-by-3) and t (3-by-1) of the pose, with
% X2 = R * X1 + t taking a point's coordinates in camera 1's frame to camera 2's, and
% F (3-by-3, u1' * F * u2 = 0) when the file gives it. Raises an error naming the file
% when it cannot be read or a matrix is missing or of the wrong size.
function rig = read_rig (file)
  [fid, message] = fopen (file, 'r');
  if (fid < 0)
    error ('read_rig: cannot open ''%s'': %s', file, message);
  end
  cleanup = onCleanup (@() fclose (fid));
  values = struct ();
  while (true)
    line = fgetl (fid);
    if (~ischar (line))
      break;
    end
    tokens = regexp (line, '^#\s*(\w+):\s*(.*)$', 'tokens', 'once');
    if (~isempty (tokens))
      values.(tokens{1}) = str2double (strsplit (strtrim (tokens{2})));
    end
  end
  sizes = {'K1', [3 3]; 'K2', [3 3]; 'R', [3 3]; 't', [3 1]; 'F', [3 3]};
  rig = struct ();
  for k = 1:size (sizes, 1)
    name = sizes{k, 1};
    shape = sizes{k, 2};
    if (~isfield (values, name))
      if (strcmp (name, 'F'))
        continue;
      end
      error ('read_rig: %s has no %s', file, name);
    end
    v = values.(name);
    if (numel (v) ~= prod (shape) || any (isnan (v)))
      error ('read_rig: %s: %s needs %d numbers', file, name, prod (shape));
    end
    rig.(name) = reshape (v, shape);
  end
end
