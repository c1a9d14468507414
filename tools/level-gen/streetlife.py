"""Street life of one level: pedestrians, path followers, water and props under the level root."""


def level_street_life(n, root, path, events, have):
    """Objects to add under Levels/Level{n}; path is the route's corner list, events its (kind, p, yaw)."""
    return []
